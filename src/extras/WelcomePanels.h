#pragma once

#include <QPointer>
#include <QWidget>

namespace quenlark {

class NSLabel;

// A page of the welcome wizard: a plain controller with a view made in code on first access.
// Pages are not registered in Common::Views; the wizard keeps only their views.
class WelcomePage {
public:
    virtual ~WelcomePage() = default;
    // The page's view, made and filled on first access; the caller takes it over.
    QWidget* view();

protected:
    virtual void viewDidLoad(QWidget* view) = 0;

private:
    QPointer<QWidget> _view;
};

class WelcomePanel : public WelcomePage {
public:
    NSLabel* mainTitle = nullptr;
    NSLabel* subTitle1 = nullptr;
    NSLabel* subTitle2 = nullptr;

protected:
    void viewDidLoad(QWidget* view) override;
};

class ManagePanel : public WelcomePage {
public:
    NSLabel* mainTitle = nullptr;
    NSLabel* subTitle1 = nullptr;
    NSLabel* subTitle2 = nullptr;
    NSLabel* subTitle3 = nullptr;

protected:
    void viewDidLoad(QWidget* view) override;
};

// The plain pages: each takes the next placeholder colour as it loads.
class DummyPanel : public WelcomePage {
protected:
    void viewDidLoad(QWidget* view) override;
};
class SubscriptionPanel : public DummyPanel {};
class VideoPanel : public DummyPanel {};
class PlayerPanel : public DummyPanel {};
class LoginPanel : public DummyPanel {};

} // namespace quenlark
