#pragma once

#include <QPointer>
#include <QWidget>

#include <initializer_list>

namespace quenlark {

// Keeps the widgets a controller makes with itself until its view takes them, and deletes
// those it still holds when it goes.
class WidgetHolder {
public:
    WidgetHolder() : _holder(new QWidget) {}
    ~WidgetHolder() { release(); }
    WidgetHolder(const WidgetHolder&) = delete;
    WidgetHolder& operator=(const WidgetHolder&) = delete;

    void hold(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets)
            widget->setParent(_holder);
    }
    // Once the view has taken them.
    void release() { delete _holder.data(); }

private:
    QPointer<QWidget> _holder;
};

} // namespace quenlark
