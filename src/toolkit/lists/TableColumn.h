#pragma once

#include <QString>
#include <utility>

namespace quenlark {

// The one column of a table or outline. Cells always span the whole width of the rows; the
// column keeps the settings its owner gives it.
class TableColumn {
public:
    explicit TableColumn(QString identifier = {}) : _identifier(std::move(identifier)) { }

    const QString& identifier() const { return _identifier; }
    void setIdentifier(const QString& identifier) { _identifier = identifier; }
    bool isEditable() const { return _editable; }
    void setEditable(bool editable) { _editable = editable; }
    int minWidth() const { return _minWidth; }
    void setMinWidth(int width) { _minWidth = width; }

private:
    QString _identifier;
    bool _editable = true;
    int _minWidth = 10;
};

} // namespace quenlark
