#pragma once

#include <QException>
#include <QString>
#include <QByteArray>

namespace Common {

// The application's own error: a message plus where it was raised. Derives from QException so
// that it crosses QFuture boundaries intact.
class Exception : public QException {
public:
    explicit Exception(QString message, QString file = {}, QString function = {});

    const QString& message() const { return _message; }
    const QString& file() const { return _file; }
    const QString& function() const { return _function; }
    const char* what() const noexcept override { return _what.constData(); }

    void raise() const override { throw *this; }
    Exception* clone() const override { return new Exception(*this); }

private:
    QString _message;
    QString _file;
    QString _function;
    QByteArray _what;
};

} // namespace Common
