#pragma once

#include <QCheckBox>

namespace quenlark {

// The settings panes' check box; no behaviour of its own.
class NSCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};

} // namespace quenlark
