#pragma once

#include "toolkit/lists/ListItem.h"
#include "toolkit/lists/TableCellView.h"

#include <functional>

class QLabel;
class QPushButton;

namespace quenlark {

class NSLabel;

// The cell of a ListView row: an optional icon, the title and up to two buttons at the right
// edge, each calling its action with the row's id.
class ListViewItem : public TableCellView {
    Q_OBJECT
public:
    explicit ListViewItem(QWidget* parent = nullptr);

    QLabel* const iconView;
    NSLabel* const titleLabel;
    QPushButton* const button1;
    QPushButton* const button2;
    std::function<void(const QString&)> button1Action;
    std::function<void(const QString&)> button2Action;
    QString id;
    QString text;
    QString button1Title;
    QString button2Title;
    std::optional<QImage> icon;

    // Shows the row. A row without an icon shows none, also in a cell that showed one before.
    void configure(const QString& text, const QString& id, const std::optional<QImage>& icon);
    // Shows a button with its title (none with an empty title).
    void showButton1();
    void showButton2();
    // Back to a cell that shows nothing of its last row: no icon, no buttons, no actions.
    void prepareForReuse() override;

public Q_SLOTS:
    void button1_clcik();
    void button2_clcik();

private:
    void setIconShown(bool shown);
    bool _titleLimited = false;
};

} // namespace quenlark
