#pragma once

#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;
class QObject;

namespace quenlark {

// The operations a drag offers and a drop answers. The values are those of the platform flags
// the application's code was written against (move is 16).
enum class DragOperation : unsigned {
    None = 0,
    Copy = 1,
    Link = 2,
    Generic = 4,
    Private = 8,
    Move = 16,
    Delete = 32,
};

// How the dragged rows are arranged under the pointer.
enum class DraggingFormation { Default = 0, None = 1, Pile = 2, List = 3, Stack = 4 };

// One dragged thing: a string per type ("app.quenlark.channelNode" -> id). A drag of several
// rows carries one item per row.
class PasteboardItem {
public:
    void setString(const QString& string, const QString& type) { _strings.insert(type, string); }
    // Nothing when the item has no string of that type.
    std::optional<QString> stringForType(const QString& type) const;
    QStringList types() const { return _strings.keys(); }
    bool operator==(const PasteboardItem& other) const = default;

private:
    QMap<QString, QString> _strings;
};

namespace Pasteboard {

// The container format that carries the items in one QMimeData. Each type also appears as a
// format of its own (the strings of that type, one per line) so that type filters and readers
// outside the application see the contents.
inline constexpr const char* itemsFormat = "application/x-quenlark-pasteboard-items";

QMimeData* mimeData(const QList<PasteboardItem>& items);
QList<PasteboardItem> items(const QMimeData* mimeData);
// Whether the data holds at least one string of one of the types.
bool hasAnyType(const QMimeData* mimeData, const QStringList& types);

} // namespace Pasteboard

// What a drop target learns about the drag over it.
class DraggingInfo {
public:
    DraggingInfo(const QMimeData* mimeData, QPoint location, QObject* source,
                 unsigned sourceOperationMask);

    const QMimeData* mimeData() const { return _mimeData; }
    // The dragging pasteboard's items, in the order the drag wrote them.
    const QList<PasteboardItem>& pasteboardItems() const { return _items; }
    // In the coordinates of the target view's rows (its viewport).
    QPoint draggingLocation() const { return _location; }
    // The widget the drag started from, when it started in this application.
    QObject* draggingSource() const { return _source; }
    // DragOperation flags the source allows.
    unsigned draggingSourceOperationMask() const { return _mask; }

private:
    const QMimeData* _mimeData;
    QList<PasteboardItem> _items;
    QPoint _location;
    QObject* _source;
    unsigned _mask;
};

// The drag being started; the source's data source may arrange it before it begins.
struct DraggingSession {
    DraggingFormation draggingFormation = DraggingFormation::Default;
};

} // namespace quenlark
