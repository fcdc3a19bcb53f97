#pragma once

#include <QString>
#include <QStringList>

namespace Common {

// A text made of lines, one per line, in the order given.
class StringBuilder {
public:
    explicit StringBuilder(QStringList lines) : _lines(std::move(lines)) {}

    QString text() const { return _lines.join(QLatin1Char('\n')); }
    operator QString() const { return text(); }
    const QStringList& lines() const { return _lines; }

private:
    QStringList _lines;
};

// Appends `line` and then `newLines` line feeds.
inline void appendLine(QString& text, const QString& line, int newLines = 1)
{
    text.append(line);
    for (int i = 0; i < newLines; ++i)
        text.append(QLatin1Char('\n'));
}

// False for the empty text and for text made only of white space.
inline bool hasAnyCharacter(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return true;
    return false;
}

} // namespace Common
