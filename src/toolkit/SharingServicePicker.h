#pragma once

#include <QPointer>
#include <QRect>
#include <QStringList>

class QMenu;
class QWidget;

namespace quenlark {

// Offers texts to share. The desktop has no sharing picker, so this is a small menu: copy the
// texts, one per line, or start an e-mail holding them.
class SharingServicePicker {
public:
    explicit SharingServicePicker(QStringList items) : _items(std::move(items)) {}

    // Opens the menu beside the rectangle of the view, preferring its right edge, and returns
    // at once; the menu deletes itself when it closes.
    QMenu* show(const QRect& rect, QWidget* view) const;

    // The two services, as the menu's items run them.
    static void copy(const QStringList& items);
    static void email(const QStringList& items);

private:
    QStringList _items;
};

} // namespace quenlark
