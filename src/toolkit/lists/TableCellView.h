#pragma once

#include <QString>
#include <QWidget>

namespace quenlark {

// The background a cell is drawn on; selected rows give their cell the emphasized style.
enum class BackgroundStyle { Normal = 0, Emphasized = 1, Raised = 2, Lowered = 3 };

// A cell of a table or outline row. Cells are made by identifier (PlainTableView::makeView) and
// recycled when their row scrolls away: a cell taken from the reuse pool gets prepareForReuse()
// before its new owner configures it, so a subclass must clear there everything its
// configuration may leave behind.
class TableCellView : public QWidget {
    Q_OBJECT
public:
    explicit TableCellView(QWidget* parent = nullptr);

    const QString& identifier() const { return _identifier; }
    void setIdentifier(const QString& identifier) { _identifier = identifier; }

    virtual void prepareForReuse();

    BackgroundStyle backgroundStyle() const { return _backgroundStyle; }
    // Set by the table after each configuration and on every selection change of the row.
    virtual void setBackgroundStyle(BackgroundStyle style);

    // The text type-select matches; by default the text of the cell's first label.
    virtual QString typeSelectText() const;

private:
    QString _identifier;
    BackgroundStyle _backgroundStyle = BackgroundStyle::Normal;
};

} // namespace quenlark
