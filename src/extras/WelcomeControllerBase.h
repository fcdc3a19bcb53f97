#pragma once

#include "toolkit/ViewController.h"

#include <QPixmap>
#include <optional>

class QLabel;
class QPushButton;

namespace quenlark {

// The frame of the welcome wizard: the page container, a line, and the strip with "Back", the
// six page dots and "Next". The button actions are empty here.
class WelcomeControllerBase : public ViewController {
    Q_OBJECT
public:
    WelcomeControllerBase();
    ~WelcomeControllerBase() override;

    QWidget* const container;
    QWidget* const border;
    QWidget* const controls;
    QPushButton* const backButton;
    QPushButton* const nextButton;
    std::optional<QPixmap> circle_hollow;
    std::optional<QPixmap> circle_fill;
    QLabel* const image1;
    QLabel* const image2;
    QLabel* const image3;
    QLabel* const image4;
    QLabel* const image5;
    QLabel* const image6;
    QWidget* const stackView;

    static constexpr int dotSize = 12;

public slots:
    virtual void backClick() {}
    virtual void nextClick() {}

protected:
    void viewDidLoad() override;
    virtual void applyBorderColor();
    virtual void setupPageDots();
    virtual void setupButtons();

    QList<QLabel*> dots() const;
};

} // namespace quenlark
