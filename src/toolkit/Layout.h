#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

class QVariantAnimation;
class QWidget;

namespace quenlark {

// The kinds of constraint that can be looked up again; the text is the identifier's suffix.
enum class ConstraintKind { top, bottom, left, right, height, width, centerY, centerX };
QString constraintKindText(ConstraintKind kind);

enum class BorderSide { top, right, bottom, left };

// One layout relation between two views, or between a view's size and a constant:
//   item.attribute (=, <=, >=) toItem.toAttribute * multiplier + constant
// A constraint lives on the nearest common ancestor of its views (its owner) and is deleted
// with it. Changing the constant lays the affected views out again at once.
class Constraint : public QObject {
    Q_OBJECT
public:
    enum class Attribute { left, right, top, bottom, width, height, centerX, centerY };
    enum class Relation { lessThanOrEqual, equal, greaterThanOrEqual };

    // Makes the constraint and activates it. Without toItem the right side is the constant
    // alone, which only makes sense for width and height. Both views must share an ancestor.
    static Constraint* make(QWidget* item, Attribute attribute, Relation relation, QWidget* toItem,
                            Attribute toAttribute, qreal multiplier, qreal constant, const QString& identifier = {});

    QWidget* firstItem() const { return _first; }
    Attribute firstAttribute() const { return _firstAttribute; }
    Relation relation() const { return _relation; }
    QWidget* secondItem() const { return _second; }
    Attribute secondAttribute() const { return _secondAttribute; }
    qreal multiplier() const { return _multiplier; }

    qreal constant() const { return _constant; }
    void setConstant(qreal constant);
    // Moves the constant to `target` over `msecs`. Starting another animation on the same
    // constraint, or setting the constant, stops this one; a stopped animation's completion
    // does not run.
    void animateConstant(qreal target, int msecs, std::function<void()> completion = {});
    bool isAnimating() const;

    const QString& identifier() const { return _identifier; }
    void setIdentifier(const QString& identifier) { _identifier = identifier; }

    bool isActive() const { return _active; }
    void setActive(bool active);
    // The view the constraint is installed on while active.
    QWidget* owner() const;

private:
    Constraint(QWidget* first, Attribute firstAttribute, Relation relation, QWidget* second,
               Attribute secondAttribute, qreal multiplier, qreal constant, QString identifier);
    void stopAnimation();

    QPointer<QWidget> _first;
    Attribute _firstAttribute;
    Relation _relation;
    QPointer<QWidget> _second;
    Attribute _secondAttribute;
    qreal _multiplier;
    qreal _constant;
    QString _identifier;
    bool _active = false;
    QPointer<QWidget> _owner;
    QPointer<QVariantAnimation> _animation;
};

// The decimal text of a view's hash: the prefix of every identifier made by the helpers below.
QString viewHash(const QWidget* view);

// Edge helpers: without `to` the edge is tied to the same edge of the view's superview (which
// must exist); with `to` it is tied to the facing edge of that view. The result is
// view.edge = target + constant, so insets from a bottom or right edge are negative. The view
// must already be in its superview.
Constraint* pinTop(QWidget* view, QWidget* to = nullptr, qreal constant = 0);
Constraint* pinBottom(QWidget* view, QWidget* to = nullptr, qreal constant = 0);
Constraint* pinLeft(QWidget* view, QWidget* to = nullptr, qreal constant = 0);
Constraint* pinRight(QWidget* view, QWidget* to = nullptr, qreal constant = 0);
Constraint* pinRightLessThanOrEqualTo(QWidget* view, QWidget* to = nullptr, qreal constant = 0);

Constraint* pinWidth(QWidget* view, qreal constant);
Constraint* pinHeight(QWidget* view, qreal constant);
// Centre relative to the superview's centre (which must exist).
Constraint* pinCenterY(QWidget* view, qreal constant = 0);
Constraint* pinCenterX(QWidget* view, qreal constant = 0);

// The constraint named "<hash>-<kind>" among the view's own constraints, then among its
// superview's, first match; nullptr when there is none.
Constraint* constraint(const QWidget* view, ConstraintKind kind);
// The active constraints installed on the view, in the order they were activated.
QList<Constraint*> constraints(const QWidget* view);

// How strongly a view resists being made smaller than its size hint (default 750), and being
// made larger (default 250). When an at-most relation cannot hold otherwise, the view with the
// lower compression resistance gives way.
void setCompressionResistance(QWidget* view, Qt::Orientation orientation, float priority);
float compressionResistance(const QWidget* view, Qt::Orientation orientation);
void setContentHugging(QWidget* view, Qt::Orientation orientation, float priority);
float contentHugging(const QWidget* view, Qt::Orientation orientation);

// Lays out the view's constrained subtree now instead of in the next event-loop pass.
void layoutIfNeeded(QWidget* view);
// The smallest size the view's constraints and its subviews' size hints allow.
QSize fittingSize(QWidget* view);
// True once constraints place subviews inside the view.
bool hasConstrainedSubviews(const QWidget* view);

// Borders: one thin coloured subview per side ("TopBorder", "RightBorder", "BottomBorder",
// "LeftBorder"), pinned along that side. Each call adds new subviews.
void addBorder(QWidget* view, const QColor& color, const QList<BorderSide>& sides, qreal thickness);
// Recolours the view's direct border subviews.
void setBorderColor(QWidget* view, const QColor& color);

// Fills the view's background with the colour.
void setBackgroundColor(QWidget* view, const QColor& color);

} // namespace quenlark
