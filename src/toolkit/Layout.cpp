/*
 * Ties rectangles of widgets together by constraints and moves the widgets when something changes.
 * An active constraint is stored in the record of the nearest common ancestor of its two views, or
 * of the view itself when it has a single one. A change marks the engines from there upwards as
 * dirty and runs the topmost of them, at once or queued. That engine solves x and y separately,
 * rounds the edges and sets the geometries, and the resize events this causes, or a direct call
 * for hidden views, carry the layout further down. The pin helpers build constraints under an
 * identifier made of the view's address and a suffix, by which they can be found again.
 */
#include "toolkit/Layout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <optional>

// A small constraint engine for the forms the views use: edges tied to the superview's or a
// sibling's edges, fixed sizes, centring, sizes that are a multiple of another size, and
// at-most/at-least relations. Each container solves its direct subviews, one axis at a time, by
// propagating equalities; sizes that nothing fixes come from the size hints, taken in order of
// content hugging; an at-most relation that does not hold squeezes the view with the lower
// compression resistance. It is exact for these forms and makes no attempt at a general solver.

namespace quenlark {

namespace {

using Attr = Constraint::Attribute;
using Rel = Constraint::Relation;

// These defaults also stand in for a view that has no record, so reading a priority does not need
// to create one.
constexpr float defaultCompression = 750;
constexpr float defaultHugging = 250;

class Engine;

// Per-view layout state, a hidden child of the view so that it goes with it.
class ViewRecord : public QObject {
public:
    explicit ViewRecord(QWidget* view);
    ~ViewRecord() override;

    QWidget* const view;
    // Guarded pointers: a constraint deleted elsewhere leaves a null entry here, so loops over the
    // list test each entry before using it.
    QList<QPointer<Constraint>> installed;
    // Index 0 is horizontal and 1 vertical, the same numbering as axisOf().
    float compression[2] = {defaultCompression, defaultCompression};
    float hugging[2] = {defaultHugging, defaultHugging};
    // Not owned by the record. The engine is a child of the container and resets this pointer in
    // its destructor.
    Engine* engine = nullptr;
};

// Maps a view's address to its record, which saves searching the view's children on each lookup.
// The record's constructor and destructor keep it in step.
QHash<const QWidget*, ViewRecord*>& records()
{
    static QHash<const QWidget*, ViewRecord*> map;
    return map;
}

ViewRecord::ViewRecord(QWidget* v) : QObject(v), view(v)
{
    setObjectName(QStringLiteral("quenlark.layout"));
    records().insert(v, this);
}

// The view may be half destroyed by now, so its pointer serves merely as a key. Without the
// removal, a later widget allocated at the same address would find a dangling record.
ViewRecord::~ViewRecord()
{
    records().remove(view);
}

// Gives null for a null view or one without a record, so callers can pass either.
ViewRecord* recordOf(const QWidget* view)
{
    return view ? records().value(view, nullptr) : nullptr;
}

// The view must not be null, since the new record takes it as its parent and owner.
ViewRecord* ensureRecord(QWidget* view)
{
    if (auto* r = recordOf(view))
        return r;
    return new ViewRecord(view);
}

// ---- solving -----------------------------------------------------------------------------

enum Slot { lo = 0, hi = 1, size = 2, ctr = 3 };

// The vertical attributes all fall into the default branch, so a new horizontal attribute would
// have to be listed here and in slotOf().
int axisOf(Attr a)
{
    switch (a) {
    case Attr::left:
    case Attr::right:
    case Attr::width:
    case Attr::centerX:
        return 0;
    default:
        return 1;
    }
}

bool isDimension(Attr a) { return a == Attr::width || a == Attr::height; }

Slot slotOf(Attr a)
{
    switch (a) {
    case Attr::left:
    case Attr::top:
        return lo;
    case Attr::right:
    case Attr::bottom:
        return hi;
    case Attr::width:
    case Attr::height:
        return size;
    default:
        return ctr;
    }
}

// One view's extent along the axis being solved: v holds the values, indexed by Slot, and k tells
// which of them are known yet.
struct Item {
    QWidget* widget = nullptr;
    qreal v[4] = {0, 0, 0, 0};
    bool k[4] = {false, false, false, false};
    // The size came from the size hint or was collapsed to zero, not from an equality, so
    // squeeze() may make this view give way.
    bool soft = false;
    // Its hint is taken after those of the other views, so that it gets whatever room they leave.
    bool yielding = false;

    bool complete() const { return k[lo] && k[hi] && k[size] && k[ctr]; }
    // Some position is known, even if the size is not. settle() prefers such views when it hands
    // out size hints.
    bool anchored() const { return k[lo] || k[hi] || k[ctr]; }

    // The first value wins: a later, conflicting one is ignored, which makes the order of the
    // relations matter. The result tells propagate() whether anything moved.
    bool set(Slot s, qreal value)
    {
        if (k[s])
            return false;
        v[s] = value;
        k[s] = true;
        infer();
        return true;
    }

    // lo + size = hi and lo + size / 2 = ctr: any two known values give the other two.
    void infer()
    {
        if (complete())
            return;
        qreal start = 0, length = 0;
        if (k[lo] && k[size]) {
            start = v[lo];
            length = v[size];
        } else if (k[lo] && k[hi]) {
            start = v[lo];
            // May come out negative: lo 120 and hi 100 give -20. It is kept as it is, because
            // squeeze() reads a negative size as a view that has run out of room.
            length = v[hi] - v[lo];
        } else if (k[hi] && k[size]) {
            start = v[hi] - v[size];
            length = v[size];
        } else if (k[ctr] && k[size]) {
            // For example, ctr 50 and size 20 give a start of 40, and hi becomes 60.
            start = v[ctr] - v[size] / 2;
            length = v[size];
        } else if (k[ctr] && k[lo]) {
            start = v[lo];
            length = 2 * (v[ctr] - v[lo]);
        } else if (k[ctr] && k[hi]) {
            length = 2 * (v[hi] - v[ctr]);
            start = v[hi] - length;
        } else {
            // Fewer than two values are known, so nothing follows from them yet.
            return;
        }
        v[lo] = start;
        v[size] = length;
        v[hi] = start + length;
        v[ctr] = start + length / 2;
        k[lo] = k[hi] = k[size] = k[ctr] = true;
    }
};

// A relation of the system: items[a].sa REL m * items[b].sb + c (b < 0: the constant alone).
struct Relation {
    int a;
    Slot sa;
    int b;
    Slot sb;
    qreal m;
    qreal c;
    Rel relation;
    // Treated as an equality by propagate(), although the relation is an at-most or at-least one.
    bool promoted = false;
    // Identifies the relation between rounds: the relations are rebuilt each time, while the set
    // of promoted constraints is keyed by this pointer.
    const Constraint* source = nullptr;
};

QSize intrinsicSize(QWidget* widget);

qreal intrinsic(QWidget* widget, int axis)
{
    const QSize s = intrinsicSize(widget);
    return qMax(0, axis == 0 ? s.width() : s.height());
}

// The equations of one container along one axis. With an extent the container's size is given and
// the subviews must fit it; when fitting, the size is the result and nothing is squeezed.
class System {
public:
    System(QWidget* container, int axis, std::optional<qreal> extent, bool fitting)
        : _container(container), _axis(axis), _extent(extent), _fitting(fitting)
    {
    }

    // Solves and returns the items (index 0 is the container).
    const QList<Item>& solve(QSet<const Constraint*>& promoted, QSet<QWidget*>& yielding)
    {
        // What has been learnt about promoted, yielding and collapsed views lives outside the
        // items. Each round starts again from empty items, because Item::set() does not overwrite
        // a known value.
        QSet<QWidget*> collapsed;
        // Bounds the work. If a relation still fails after the last round, the positions settled
        // in that round are used.
        const int rounds = 8;
        for (int round = 0; round < rounds; ++round) {
            build(promoted, yielding, collapsed);
            settle();
            if (_fitting || !squeeze(promoted, yielding, collapsed))
                break;
        }
        return _items;
    }

private:
    int indexOf(QWidget* w) const
    {
        for (int i = 0; i < _items.size(); ++i)
            if (_items[i].widget == w)
                return i;
        return -1;
    }

    // A child that is a window is left out, as its position is not relative to the parent.
    bool isDirectChild(QWidget* w) const { return w && w != _container && w->parentWidget() == _container && !w->isWindow(); }

    // May grow _items and so invalidate references into it; callers keep indices instead.
    int addItem(QWidget* w)
    {
        int i = indexOf(w);
        if (i >= 0)
            return i;
        Item item;
        item.widget = w;
        _items.append(item);
        return int(_items.size() - 1);
    }

    // One side of a constraint as an item and slot, or as a fixed value for a view outside the
    // system (only its size can be known then).
    struct Side {
        int item = -1;
        Slot slot = lo;
        std::optional<qreal> value;
        bool usable = true;
    };

    // A direct child enters the system the first time it is named. For any other view but the
    // container, an edge or centre makes the side unusable and the constraint is dropped, because
    // that position is not in the container's coordinates.
    Side side(QWidget* w, Attr attribute)
    {
        Side s;
        s.slot = slotOf(attribute);
        if (w == _container)
            s.item = 0;
        else if (isDirectChild(w))
            s.item = addItem(w);
        else if (isDimension(attribute))
            s.value = intrinsic(w, _axis);
        else
            s.usable = false;
        return s;
    }

    // Turns a constraint into a relation between items, or drops it when it belongs to the other
    // axis, has lost its first view or names a position outside the system.
    void addConstraint(const Constraint* c, const QSet<const Constraint*>& promoted)
    {
        QWidget* first = c->firstItem();
        QWidget* second = c->secondItem();
        if (!first || axisOf(c->firstAttribute()) != _axis)
            return;
        if (second && axisOf(c->secondAttribute()) != _axis)
            return;
        Side a = side(first, c->firstAttribute());
        if (!a.usable)
            return;
        Relation r{};
        r.relation = c->relation();
        // For the fitting size an at-most or at-least relation between views is taken as tight.
        r.promoted = promoted.contains(c) || (_fitting && r.relation != Rel::equal && second);
        r.source = c;
        r.m = c->multiplier();
        r.c = c->constant();
        r.sa = a.slot;
        r.b = -1;
        r.sb = lo;
        if (second) {
            Side b = side(second, c->secondAttribute());
            if (!b.usable)
                return;
            if (b.value) {
                // The outside size folds into the constant: half of an outside width of 60, plus
                // 4, becomes the plain constant 34.
                r.c += r.m * *b.value;
            } else {
                r.b = b.item;
                r.sb = b.slot;
            }
        }
        if (a.value) {
            // A fixed left side: only an equality says something about the right side.
            if (r.b < 0 || r.relation != Rel::equal || r.m == 0)
                return;
            // Solved for the right side instead: an outside width of 100 that equals 2 * b + 10
            // fixes b at (100 - 10) / 2 = 45. The test above keeps a multiplier of 0 out of this
            // division.
            Relation flipped{};
            flipped.a = r.b;
            flipped.sa = r.sb;
            flipped.b = -1;
            flipped.m = 1;
            flipped.c = (*a.value - r.c) / r.m;
            flipped.relation = Rel::equal;
            flipped.source = c;
            _relations.append(flipped);
            return;
        }
        r.a = a.item;
        _relations.append(r);
    }

    // Must put the container at index 0: side(), settle() and squeeze() rely on that, and their
    // loops over subviews start at 1.
    void build(const QSet<const Constraint*>& promoted, const QSet<QWidget*>& yielding, const QSet<QWidget*>& collapsed)
    {
        _items.clear();
        _relations.clear();
        Item container;
        container.widget = _container;
        // The container starts at 0, so the solved positions are in its own coordinates, as
        // setGeometry() expects.
        container.set(lo, 0);
        // This completes the container, so a constraint on its own size has no effect here. When
        // fitting, the size stays open and such a constraint can set it.
        if (_extent)
            container.set(size, *_extent);
        _items.append(container);

        if (auto* record = recordOf(_container))
            for (const auto& c : record->installed)
                if (c)
                    addConstraint(c, promoted);
        // The subviews' own sizes: fixed, or a multiple of a size inside them.
        for (int i = 1; i < _items.size(); ++i) {
            // Copied out before addConstraint(), which may append items. The loop reads the size
            // again on each turn and so visits those as well.
            QWidget* w = _items[i].widget;
            if (auto* record = recordOf(w))
                for (const auto& c : record->installed) {
                    // A subview's record also holds the constraints among its own children. Those
                    // are left to that subview's engine; what counts here is a width or height of
                    // the subview itself.
                    if (!c || c->firstItem() != w || !isDimension(c->firstAttribute()))
                        continue;
                    QWidget* second = c->secondItem();
                    // Lets through a size tied to a descendant's size, such as a width equal to a
                    // label's width plus 20. The label is not a direct child of the container, so
                    // side() uses its intrinsic size.
                    if (second && (second == w || !w->isAncestorOf(second) || !isDimension(c->secondAttribute())))
                        continue;
                    addConstraint(c, promoted);
                }
        }
        for (int i = 1; i < _items.size(); ++i) {
            Item& item = _items[i];
            item.yielding = yielding.contains(item.widget);
            if (collapsed.contains(item.widget)) {
                // Set before any propagation, so the zero size wins over whatever the relations
                // would give.
                item.soft = true;
                item.set(size, 0);
            }
        }
    }

    // Repeats until a pass changes nothing. It ends because a slot goes from unknown to known once
    // and is not changed afterwards.
    bool propagate()
    {
        bool any = false;
        bool changed = true;
        while (changed) {
            changed = false;
            for (const auto& r : _relations) {
                // Other inequalities do not move anything here; squeeze() checks them afterwards.
                if (r.relation != Rel::equal && !r.promoted)
                    continue;
                Item& a = _items[r.a];
                if (r.b < 0) {
                    changed |= a.set(r.sa, r.c);
                    continue;
                }
                Item& b = _items[r.b];
                // Works in both directions. With a constant of -10, a superview's right edge at
                // 200 puts the view's at 190; when fitting, a view's right edge at 80 puts the
                // superview's at (80 + 10) / 1 = 90.
                if (b.k[r.sb] && !a.k[r.sa])
                    changed |= a.set(r.sa, r.m * b.v[r.sb] + r.c);
                else if (a.k[r.sa] && !b.k[r.sb] && r.m != 0)
                    changed |= b.set(r.sb, (a.v[r.sa] - r.c) / r.m);
            }
            any |= changed;
        }
        return any;
    }

    float hugging(const Item& item) const
    {
        auto* record = recordOf(item.widget);
        return record ? record->hugging[_axis] : defaultHugging;
    }

    // Fixes everything: equalities first, then the size hints of the subviews that nothing
    // sizes (the most hugging first, yielding views last), then positions nothing places.
    void settle()
    {
        // A turn fixes one size or one position and then propagates again, as that value may
        // decide others. An item needs at most one of each, so the bound leaves room to spare.
        for (int guard = 0; guard < 4 * _items.size() + 4; ++guard) {
            propagate();
            int pick = -1;
            for (int i = 1; i < _items.size(); ++i) {
                const Item& item = _items[i];
                if (item.k[size])
                    continue;
                if (pick < 0) {
                    pick = i;
                    continue;
                }
                const Item& best = _items[pick];
                // The smallest key is picked: not yielding, then anchored, then the highest
                // hugging, and the earlier item on a tie. In a row 300 wide, a label with hugging
                // 251 takes its hint of 80 before a field with 250, and the field stretches over
                // the remaining 220.
                auto key = [this](const Item& it) { return std::make_tuple(it.yielding ? 1 : 0, it.anchored() ? 0 : 1, -hugging(it)); };
                if (key(item) < key(best))
                    pick = i;
            }
            if (pick >= 0) {
                Item& item = _items[pick];
                item.soft = true;
                item.set(size, intrinsic(item.widget, _axis));
                continue;
            }
            bool placed = false;
            for (int i = 1; i < _items.size(); ++i) {
                Item& item = _items[i];
                if (!item.complete()) {
                    const QRect g = item.widget->geometry();
                    // The size is known but no position is, so the view stays where it is now, or
                    // at 0 when fitting, where the current geometry must not influence the result.
                    item.set(lo, _fitting ? 0 : (_axis == 0 ? g.x() : g.y()));
                    placed = true;
                    break;
                }
            }
            if (!placed)
                break;
        }
        Item& container = _items[0];
        // Happens when fitting and no relation reached the container's far edge: it then ends at
        // the furthest edge of its subviews, or at 0 without any.
        if (!container.k[size]) {
            qreal extent = 0;
            for (int i = 1; i < _items.size(); ++i)
                extent = qMax(extent, _items[i].v[hi]);
            container.set(size, extent);
        }
    }

    // Finds an at-most or at-least relation that does not hold and lets the softer of its views
    // give way; a view that gave way all the way down to nothing stays empty and the other view
    // of its relation gives way too. True when the system must be solved again.
    bool squeeze(QSet<const Constraint*>& promoted, QSet<QWidget*>& yielding, QSet<QWidget*>& collapsed)
    {
        // Say A with a hint of 120 is followed by B, whose right edge may be at most 100. Once B
        // yields it runs from 120 to 100, a size of -20. Collapsed to zero it sits at 100, which
        // in the next round leaves A the room from 0 to 100.
        for (int i = 1; i < _items.size(); ++i) {
            const Item& item = _items[i];
            if (!item.yielding || item.v[size] >= -0.5 || collapsed.contains(item.widget))
                continue;
            collapsed.insert(item.widget);
            for (const auto& r : _relations) {
                if (!r.promoted || r.relation == Rel::equal)
                    continue;
                for (int other : {r.a, r.b})
                    if ((r.a == i || r.b == i) && other > 0 && other != i && _items[other].soft)
                        yielding.insert(_items[other].widget);
            }
            return true;
        }
        for (const auto& r : _relations) {
            // A promoted relation was already applied as an equality. Skipping it means that a
            // true result from this loop has a new constraint to promote, so the rounds make
            // progress.
            if (r.relation == Rel::equal || r.promoted)
                continue;
            const qreal lhs = _items[r.a].v[r.sa];
            // Without a second item the limit is the constant alone, as in a width of at most 200.
            const qreal rhs = r.b < 0 ? r.c : r.m * _items[r.b].v[r.sb] + r.c;
            // Half a pixel of tolerance keeps fractional results from starting another round.
            const bool holds = r.relation == Rel::lessThanOrEqual ? lhs <= rhs + 0.5 : lhs >= rhs - 0.5;
            if (holds)
                continue;
            int give = -1;
            float weakest = 0;
            // Neither the container (0) nor a missing second item (-1) can give way, nor can a
            // view whose size an equality fixed. On equal resistance the first view of the
            // relation gives way.
            for (int i : {r.a, r.b}) {
                if (i <= 0 || !_items[i].soft)
                    continue;
                auto* record = recordOf(_items[i].widget);
                const float resistance = record ? record->compression[_axis] : defaultCompression;
                if (give < 0 || resistance < weakest) {
                    give = i;
                    weakest = resistance;
                }
            }
            // Nothing in this relation can shrink, so it stays unmet and the search goes on with
            // the next one.
            if (give < 0)
                continue;
            // From the next round the limit holds as an equality and the chosen view is sized
            // last. With A at 0 to 80 and B at 80 to 140 against a limit of 100, B's right edge
            // becomes 100 and B shrinks from 60 to 20.
            promoted.insert(r.source);
            yielding.insert(_items[give].widget);
            return true;
        }
        return false;
    }

    QWidget* _container;
    int _axis;
    std::optional<qreal> _extent;
    bool _fitting;
    QList<Item> _items;
    QList<Relation> _relations;
};

// ---- the per-container engine --------------------------------------------------------------

class Engine : public QObject {
public:
    // The container owns the engine, and the event filter lets the engine follow a widget of any
    // class without subclassing it.
    explicit Engine(QWidget* container) : QObject(container), _container(container)
    {
        setObjectName(QStringLiteral("quenlark.layout.engine"));
        container->installEventFilter(this);
    }

    ~Engine() override
    {
        // The record is a child of the same container and may already be gone, so it is looked up
        // again instead of being kept as a pointer.
        if (auto* record = recordOf(_container))
            if (record->engine == this)
                record->engine = nullptr;
    }

    // Starts out true, so that the superview's apply() lays out a new container even if its size
    // does not change.
    bool dirty = true;

    // Places the container's constrained subviews in its current rectangle, then lays out the
    // subviews that need it and would not be told by a resize event of their own.
    void apply()
    {
        // Cleared before the work, so that a change reported while the subviews are being moved
        // marks the engine again.
        dirty = false;
        const QRect bounds = _container->rect();
        QSet<const Constraint*> promoted[2];
        QSet<QWidget*> yielding[2];
        System horizontal(_container, 0, bounds.width(), false);
        System vertical(_container, 1, bounds.height(), false);
        const QList<Item> xs = horizontal.solve(promoted[0], yielding[0]);
        const QList<Item> ys = vertical.solve(promoted[1], yielding[1]);

        // Collects views found on either axis. One that takes part in a single axis keeps its
        // present position and size on the other.
        QList<QWidget*> placed;
        for (int i = 1; i < xs.size(); ++i) {
            QWidget* w = xs[i].widget;
            if (!placed.contains(w))
                placed.append(w);
        }
        for (int i = 1; i < ys.size(); ++i) {
            QWidget* w = ys[i].widget;
            if (!placed.contains(w))
                placed.append(w);
        }
        for (QWidget* w : placed) {
            QRect g = w->geometry();
            for (const auto& item : xs)
                if (item.widget == w) {
                    // Both edges are rounded, not the size, so views that share an edge stay
                    // flush. Edges at 10.4 and 20.6 become 10 and 21, a width of 11, where
                    // rounding the size of 10.2 would give 10.
                    const int left = qRound(item.v[lo]);
                    // setX() moves the left edge and leaves the right one in place, which alters
                    // the width; the width therefore has to be set after it.
                    g.setX(left);
                    g.setWidth(qMax(0, qRound(item.v[hi]) - left));
                }
            for (const auto& item : ys)
                if (item.widget == w) {
                    const int top = qRound(item.v[lo]);
                    g.setY(top);
                    g.setHeight(qMax(0, qRound(item.v[hi]) - top));
                }
            // Compared before setGeometry(), after which the two sizes would be equal.
            const bool resized = g.size() != w->size();
            if (g != w->geometry())
                w->setGeometry(g);
            // A visible view that was resized has had its resize event by now, and its engine has
            // run and cleared the flag. Qt holds that event back for a hidden view, so its engine
            // is called directly.
            if (auto* record = recordOf(w))
                if (record->engine && (record->engine->dirty || (resized && !w->isVisible())))
                    record->engine->apply();
        }
    }

    // Computes the size the content asks for without moving a widget or clearing the dirty flag.
    // The axes are independent: the width found does not influence the height. Subviews without a
    // valid size hint are measured through their own engines, so this can recurse down the tree.
    QSize fit() const
    {
        QSet<const Constraint*> promoted;
        QSet<QWidget*> yielding;
        System horizontal(_container, 0, std::nullopt, true);
        System vertical(_container, 1, std::nullopt, true);
        const qreal w = horizontal.solve(promoted, yielding)[0].v[size];
        promoted.clear();
        yielding.clear();
        const qreal h = vertical.solve(promoted, yielding)[0].v[size];
        return QSize(qMax(0, qRound(w)), qMax(0, qRound(h)));
    }

    // Gathers the changes made before control returns to the event loop into a single layout.
    void schedule()
    {
        if (_scheduled)
            return;
        _scheduled = true;
        // With the engine as context object, Qt drops the queued call if the engine is destroyed
        // first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Reset before apply(), so that a change made during the layout can queue another
                // one. The dirty test skips the work if a resize has already done it.
                _scheduled = false;
                if (dirty)
                    apply();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _container) {
            switch (event->type()) {
            case QEvent::Resize:
                apply();
                break;
            case QEvent::LayoutRequest:
                // A subview's size hint changed.
                apply();
                break;
            case QEvent::Show:
                // A hidden subview's new size hint asks for no layout (lists refill reused cells
                // while they are hidden), so a shown container lays out again whatever it knew.
                apply();
                break;
            default:
                break;
            }
        }
        // The event is not consumed; the container still handles it itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* _container;
    bool _scheduled = false;
};

Engine* engineOf(const QWidget* view)
{
    auto* record = recordOf(view);
    return record ? record->engine : nullptr;
}

void ensureEngine(QWidget* container)
{
    auto* record = ensureRecord(container);
    if (!record->engine)
        record->engine = new Engine(container);
}

// A valid size hint comes first, then the size the view's own constraints ask for. A plain widget
// with neither has a hint of -1 by -1, which becomes 0 by 0.
QSize intrinsicSize(QWidget* widget)
{
    QSize s = widget->sizeHint();
    if (!s.isValid()) {
        if (auto* engine = engineOf(widget))
            s = engine->fit();
        else
            s = s.expandedTo(QSize(0, 0));
    }
    // The maximum is applied last and therefore wins if it is smaller than the minimum.
    return s.expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

// Marks the containers whose layout can depend on constraints owned by `view`: its own and
// those of its ancestors, whose fitting sizes can change too.
QWidget* markDirty(QWidget* view)
{
    QWidget* top = nullptr;
    // Follows an unbroken run of engines upwards and returns the topmost, or null. The starting
    // view may lack an engine, as a label with just a fixed width does; any other view without one
    // ends the walk, and so does a window.
    for (QWidget* w = view; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* engine = engineOf(w)) {
            engine->dirty = true;
            top = w;
        } else if (w != view) {
            break;
        }
    }
    return top;
}

void invalidate(QWidget* view, bool now)
{
    if (!view)
        return;
    QWidget* top = markDirty(view);
    if (!top)
        return;
    // Running the topmost engine is enough, since its apply() goes on into the dirty containers it
    // places. A change of a constant passes true and lays out at once, while installing or
    // removing constraints waits for the event loop.
    if (now)
        engineOf(top)->apply();
    else
        engineOf(top)->schedule();
    // Tells whatever manages the parent that the size wanted here may have changed. A window has
    // no such parent.
    if (!top->isWindow())
        top->updateGeometry();
}

// A view counts as its own ancestor: a view and its superview give the superview, two siblings
// their parent, and a view alone gives itself. The result becomes the constraint's owner.
QWidget* commonAncestor(QWidget* a, QWidget* b)
{
    if (!b)
        return a;
    for (QWidget* x = a; x; x = x->parentWidget())
        for (QWidget* y = b; y; y = y->parentWidget())
            if (x == y)
                return x;
    return nullptr;
}

// Returns null after a warning when there is nothing to pin to, so callers have to allow for null.
// The suffix must match constraintKindText(), or constraint() will not find the result.
Constraint* pin(QWidget* view, Attr attribute, Rel relation, QWidget* to, Attr toAttribute, qreal constant, const char* suffix)
{
    Q_ASSERT_X(view && to, "pin", "the view must be in a superview");
    if (!view || !to) {
        qWarning("quenlark: a view without a superview cannot be pinned to it");
        return nullptr;
    }
    return Constraint::make(view, attribute, relation, to, toAttribute, 1, constant, viewHash(view) + QLatin1String(suffix));
}

// With a sibling the opposite edge is used, so a left pin with 8 starts 8 after the sibling's
// right edge. Without one it is the same edge of the superview: a right pin with -8 in a width of
// 200 ends at 192. An explicit view is treated as a sibling even if it is the superview.
Constraint* pinEdge(QWidget* view, Attr attribute, Attr opposite, Rel relation, QWidget* to, qreal constant, const char* suffix)
{
    if (to)
        return pin(view, attribute, relation, to, opposite, constant, suffix);
    return pin(view, attribute, relation, view ? view->parentWidget() : nullptr, attribute, constant, suffix);
}

// There is no second view, so the constraint is stored in the view's own record, where the
// superview's engine picks it up.
Constraint* pinDimension(QWidget* view, Attr attribute, qreal constant, const char* suffix)
{
    if (!view)
        return nullptr;
    return Constraint::make(view, attribute, Rel::equal, nullptr, attribute, 1, constant, viewHash(view) + QLatin1String(suffix));
}

// A border: a plain view filled with one colour.
class BorderView : public QWidget {
public:
    BorderView(QWidget* parent, const QColor& color) : QWidget(parent), color(color)
    {
        // Lets clicks through to what lies beneath the border.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), color);
    }
};

// setBorderColor() recognises borders by these names, so both places must change together.
const char* borderName(BorderSide side)
{
    switch (side) {
    case BorderSide::top:
        return "TopBorder";
    case BorderSide::right:
        return "RightBorder";
    case BorderSide::bottom:
        return "BottomBorder";
    case BorderSide::left:
        return "LeftBorder";
    }
    return "";
}

} // namespace

// ---- Constraint ----------------------------------------------------------------------------

Constraint::Constraint(QWidget* first, Attribute firstAttribute, Relation relation, QWidget* second,
                       Attribute secondAttribute, qreal multiplier, qreal constant, QString identifier)
    : _first(first), _firstAttribute(firstAttribute), _relation(relation), _second(second),
      _secondAttribute(secondAttribute), _multiplier(multiplier), _constant(constant), _identifier(std::move(identifier))
{
}

// Creates and activates a constraint, or returns null if it cannot be installed. A successful one
// belongs to the owner's record, so the caller need not delete it. Layout follows later, from the
// event loop.
Constraint* Constraint::make(QWidget* item, Attribute attribute, Relation relation, QWidget* toItem,
                             Attribute toAttribute, qreal multiplier, qreal constant, const QString& identifier)
{
    if (!item)
        return nullptr;
    if (!toItem && !isDimension(attribute)) {
        qWarning("quenlark: only a width or height can equal a constant");
        return nullptr;
    }
    auto* c = new Constraint(item, attribute, relation, toItem, toAttribute, multiplier, constant, identifier);
    c->setActive(true);
    // Activation fails when the views share no ancestor. The object has no parent at that point
    // and must be deleted here.
    if (!c->isActive()) {
        delete c;
        return nullptr;
    }
    return c;
}

void Constraint::setActive(bool active)
{
    if (active == _active)
        return;
    if (active) {
        QWidget* owner = commonAncestor(_first, _second);
        if (!owner || !_first) {
            qWarning("quenlark: a constraint between views without a common ancestor");
            return;
        }
        auto* record = ensureRecord(owner);
        record->installed.append(this);
        // The constraint now goes when the owner view goes. Deactivating does not undo this, so an
        // inactive constraint still has an owner and can be activated again.
        setParent(record);
        _owner = owner;
        _active = true;
        // A constraint on the owner's own size needs no engine, because the superview solves it.
        // One that involves a subview does.
        if (_first != owner || (_second && _second != owner))
            ensureEngine(owner);
        invalidate(owner, false);
    } else {
        stopAnimation();
        // Saved because _owner is cleared before the layout is requested.
        QWidget* owner = _owner;
        if (auto* record = recordOf(owner))
            record->installed.removeAll(this);
        _owner = nullptr;
        _active = false;
        invalidate(owner, false);
    }
}

QWidget* Constraint::owner() const
{
    return _owner;
}

// Stops a running animation first, as its next step would overwrite the new value. An equal value
// causes no layout; otherwise the views have moved by the time this returns.
void Constraint::setConstant(qreal constant)
{
    stopAnimation();
    if (_constant == constant)
        return;
    _constant = constant;
    if (_active)
        invalidate(_owner, true);
}

// Starts from the present value, even in the middle of an earlier animation, and lays out at each
// step. The completion runs when the target is reached, not when setConstant(), a new animation or
// deactivation cuts this one short.
void Constraint::animateConstant(qreal target, int msecs, std::function<void()> completion)
{
    stopAnimation();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(_constant);
    animation->setEndValue(target);
    animation->setDuration(qMax(0, msecs));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _constant = value.toReal();
        if (_active)
            invalidate(_owner, true);
    });
    connect(animation, &QVariantAnimation::finished, this, [this, target, completion] {
        // Cleared before the completion runs, so that isAnimating() is already false there and the
        // callback may start the next animation.
        _animation = nullptr;
        _constant = target;
        if (_active)
            invalidate(_owner, true);
        if (completion)
            completion();
    });
    // Stored before start(), because an animation with a duration of 0 can finish inside that
    // call, and its handler clears the pointer.
    _animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool Constraint::isAnimating() const
{
    return !_animation.isNull();
}

void Constraint::stopAnimation()
{
    if (auto* animation = _animation.data()) {
        _animation = nullptr;
        // Disconnected before stopping, so that no further value or completion arrives from it.
        // The constant keeps the value it has reached, and DeleteWhenStopped frees the animation.
        animation->disconnect(this);
        animation->stop();
    }
}

// ---- helpers -------------------------------------------------------------------------------

QString constraintKindText(ConstraintKind kind)
{
    switch (kind) {
    case ConstraintKind::top:
        return QStringLiteral("top");
    case ConstraintKind::bottom:
        return QStringLiteral("bottom");
    case ConstraintKind::left:
        return QStringLiteral("left");
    case ConstraintKind::right:
        return QStringLiteral("right");
    case ConstraintKind::height:
        return QStringLiteral("height");
    case ConstraintKind::width:
        return QStringLiteral("width");
    case ConstraintKind::centerY:
        return QStringLiteral("centerY");
    case ConstraintKind::centerX:
        return QStringLiteral("centerX");
    }
    return {};
}

// The address as a decimal number. It tells apart views that exist at the same time, but an
// address can be used again after a view is destroyed.
QString viewHash(const QWidget* view)
{
    return QString::number(reinterpret_cast<quintptr>(view));
}

// The constant counts downwards, so pinTop(b, a, 12) puts b's top 12 below a's bottom edge.
Constraint* pinTop(QWidget* view, QWidget* to, qreal constant)
{
    return pinEdge(view, Attr::top, Attr::bottom, Rel::equal, to, constant, "-top");
}

// A positive constant moves the edge down, past the superview's bottom; an inset therefore takes a
// negative one.
Constraint* pinBottom(QWidget* view, QWidget* to, qreal constant)
{
    return pinEdge(view, Attr::bottom, Attr::top, Rel::equal, to, constant, "-bottom");
}

Constraint* pinLeft(QWidget* view, QWidget* to, qreal constant)
{
    return pinEdge(view, Attr::left, Attr::right, Rel::equal, to, constant, "-left");
}

Constraint* pinRight(QWidget* view, QWidget* to, qreal constant)
{
    return pinEdge(view, Attr::right, Attr::left, Rel::equal, to, constant, "-right");
}

// Shares its suffix with pinRight(), so constraint() finds either of them under the kind right.
Constraint* pinRightLessThanOrEqualTo(QWidget* view, QWidget* to, qreal constant)
{
    return pinEdge(view, Attr::right, Attr::left, Rel::lessThanOrEqual, to, constant, "-right");
}

Constraint* pinWidth(QWidget* view, qreal constant)
{
    return pinDimension(view, Attr::width, constant, "-width");
}

Constraint* pinHeight(QWidget* view, qreal constant)
{
    return pinDimension(view, Attr::height, constant, "-height");
}

// The constant is an offset from the superview's centre, positive meaning downwards.
Constraint* pinCenterY(QWidget* view, qreal constant)
{
    return pin(view, Attr::centerY, Rel::equal, view ? view->parentWidget() : nullptr, Attr::centerY, constant, "-centerY");
}

Constraint* pinCenterX(QWidget* view, qreal constant)
{
    return pin(view, Attr::centerX, Rel::equal, view ? view->parentWidget() : nullptr, Attr::centerX, constant, "-centerX");
}

// Finds an active constraint made by a pin helper. Fixed sizes lie in the view's own record and
// pins to the superview or a sibling in the parent's, so both are searched, the view's first. Of
// several matches the one installed earliest is returned.
Constraint* constraint(const QWidget* view, ConstraintKind kind)
{
    if (!view)
        return nullptr;
    const QString wanted = viewHash(view) + QLatin1Char('-') + constraintKindText(kind);
    for (const QWidget* holder : {view, static_cast<const QWidget*>(view->parentWidget())}) {
        if (auto* record = recordOf(holder))
            for (const auto& c : record->installed)
                if (c && c->identifier() == wanted)
                    return c;
    }
    return nullptr;
}

// Lists what this view owns, which includes constraints among its subviews but not those that
// place it in its superview.
QList<Constraint*> constraints(const QWidget* view)
{
    QList<Constraint*> result;
    if (auto* record = recordOf(view))
        for (const auto& c : record->installed)
            if (c)
                result.append(c);
    return result;
}

// The view with the lower value gives way first when an at-most or at-least relation fails. The
// superview is the one laid out again, as its engine sizes this view.
void setCompressionResistance(QWidget* view, Qt::Orientation orientation, float priority)
{
    if (!view)
        return;
    ensureRecord(view)->compression[orientation == Qt::Horizontal ? 0 : 1] = priority;
    invalidate(view->parentWidget(), false);
}

float compressionResistance(const QWidget* view, Qt::Orientation orientation)
{
    auto* record = recordOf(view);
    return record ? record->compression[orientation == Qt::Horizontal ? 0 : 1] : defaultCompression;
}

// Among views that nothing sizes, the one with the higher value takes its size hint first and the
// rest share what is left.
void setContentHugging(QWidget* view, Qt::Orientation orientation, float priority)
{
    if (!view)
        return;
    ensureRecord(view)->hugging[orientation == Qt::Horizontal ? 0 : 1] = priority;
    invalidate(view->parentWidget(), false);
}

float contentHugging(const QWidget* view, Qt::Orientation orientation)
{
    auto* record = recordOf(view);
    return record ? record->hugging[orientation == Qt::Horizontal ? 0 : 1] : defaultHugging;
}

// Lays out the whole subtree at once, whether or not it is marked dirty. A view goes before its
// children, whose layouts depend on the size it gives them, and views without an engine are passed
// through.
void layoutIfNeeded(QWidget* view)
{
    if (!view)
        return;
    if (auto* engine = engineOf(view))
        engine->apply();
    for (QWidget* child : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            layoutIfNeeded(child);
}

// Stays true after the last constraint is deactivated, because the engine lives as long as its
// container.
bool hasConstrainedSubviews(const QWidget* view)
{
    return engineOf(view) != nullptr;
}

// Here the constraints come before the size hint, the reverse of intrinsicSize(), and the view's
// minimum and maximum sizes are not applied.
QSize fittingSize(QWidget* view)
{
    if (!view)
        return {};
    if (auto* engine = engineOf(view))
        return engine->fit();
    return view->sizeHint().expandedTo(QSize(0, 0));
}

void addBorder(QWidget* view, const QColor& color, const QList<BorderSide>& sides, qreal thickness)
{
    if (!view)
        return;
    for (BorderSide side : sides) {
        auto* border = new BorderView(view, color);
        border->setObjectName(QLatin1String(borderName(side)));
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        border->show();
        // A border holds on to every edge of the view but the opposite one, and has the
        // thickness across.
        if (side != BorderSide::bottom)
            pinTop(border, nullptr, 0);
        if (side != BorderSide::top)
            pinBottom(border, nullptr, 0);
        if (side != BorderSide::right)
            pinLeft(border, nullptr, 0);
        if (side != BorderSide::left)
            pinRight(border, nullptr, 0);
        // A top border is thus held at the top, left and right and gets a fixed height; its bottom
        // edge follows from these.
        if (side == BorderSide::top || side == BorderSide::bottom)
            pinHeight(border, thickness);
        else
            pinWidth(border, thickness);
    }
}

void setBorderColor(QWidget* view, const QColor& color)
{
    if (!view)
        return;
    for (QObject* child : view->children()) {
        // The type test keeps out other children that happen to have one of these names. Borders
        // deeper in the tree are not reached.
        auto* border = dynamic_cast<BorderView*>(child);
        if (!border)
            continue;
        const QString name = border->objectName();
        if (name == QLatin1String("TopBorder") || name == QLatin1String("RightBorder") || name == QLatin1String("BottomBorder")
            || name == QLatin1String("LeftBorder")) {
            border->color = color;
            border->update();
        }
    }
}

void setBackgroundColor(QWidget* view, const QColor& color)
{
    if (!view)
        return;
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    // Inside a list's viewport the inherited role would be Base, not the colour set here.
    view->setBackgroundRole(QPalette::Window);
    // A child widget does not fill its background by default, so without this the palette colour
    // would not show.
    view->setAutoFillBackground(true);
}

} // namespace quenlark
