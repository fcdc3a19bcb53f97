#pragma once

#include "toolkit/View.h"

#include <QString>

class QLabel;

namespace quenlark {

// A small dark translucent badge over a thumbnail: white 13-point semibold text centred in a
// black rounded box at 80 % opacity, 1.3 times the text's width and height. Callers keep the
// shown string in `text` and set it on textField().
class TextBox : public View {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString text;
    // Made on first access, then kept.
    QLabel* textField();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setUp();

    QLabel* _textField = nullptr;
    bool _setUp = false;
};

} // namespace quenlark
