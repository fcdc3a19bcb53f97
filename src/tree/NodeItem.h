#pragma once

#include "tree/Node.h"
#include "tree/NodeItemBase.h"

#include <QString>
#include <memory>
#include <optional>

namespace quenlark {

class ChannelActivity;

// The one cell of the three outlines, made under the identifier "NodeItem". Its fonts and insets
// follow the kind of node, its colours the selection, the count and the appearance; it dims
// itself while its node is cut and colours its activity dot from ChannelActivity.
class NodeItem : public NodeItemBase {
    Q_OBJECT
public:
    static inline const QString identifier = QStringLiteral("NodeItem");
    // The root cell's selected state, fed by the controller's marking of the selected rows; the
    // root takes it besides its background style.
    static inline bool rootIsSelected = false;

    explicit NodeItem(QWidget* parent = nullptr);

    NodeType type = NodeType::default_;
    QString id;
    bool isRoot = false;
    QString title;
    int count = 0;
    bool onPasteboard = false;
    bool isSelected = false;

    // Resolved on first use.
    ChannelActivity& channelActivity();

    void configure(const QString& id, const QString& title, int count, const std::optional<QString>& thumbnail,
                   NodeType type);
    void updateColors();
    void updateActivity();
    void applyLayout();
    void markCut();

    void prepareForReuse() override;
    void setBackgroundStyle(BackgroundStyle style) override;

    // The insets applyLayout() gives, also used by whoever switches the activity dots.
    static constexpr qreal thumbnailLeftWithActivity = 14, titleLeftWithActivity = 46;
    static constexpr qreal thumbnailLeftPlain = 0, titleLeftPlain = 30;

private:
    std::shared_ptr<ChannelActivity> _channelActivity;
};

} // namespace quenlark
