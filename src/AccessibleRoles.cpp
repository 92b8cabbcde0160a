// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "AccessibleRoles.h"

#include "Unit1.h"
#include "Unit2.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace ostrane {

namespace {

// The address: a link, which its press action opens as a click does.
class MailLinkAccessible : public QAccessibleWidget {
public:
    explicit MailLinkAccessible(Tform2* box)
        : QAccessibleWidget(box->Label2, QAccessible::Link),
          box_(box)
    {
    }

    QStringList actionNames() const override
    {
        // The press action is added to the base class's list, and doAction must handle each name
        // offered here.
        return QAccessibleWidget::actionNames() << pressAction();
    }
    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            box_->Label2Click();
        else
            QAccessibleWidget::doAction(actionName);
    }
    QString text(QAccessible::Text t) const override
    {
        // Name and value both come from the label's current text, so an accessible name set on the
        // label would not be read out.
        if (t == QAccessible::Name || t == QAccessible::Value)
            return box_->Label2->text();
        return QAccessibleWidget::text(t);
    }

private:
    Tform2* box_;
};

} // namespace

QAccessibleInterface* windowsAccessible(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (auto* form = qobject_cast<TForm1*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    auto* widget = qobject_cast<QWidget*>(object);
    // Only direct children of the about box get past this: an object that is no widget, or a
    // widget with another parent, leaves `box` null and both tests below fail.
    auto* box = widget ? qobject_cast<Tform2*>(widget->parentWidget()) : nullptr;
    if (box && widget == box->Label2)
        return new MailLinkAccessible(box);
    if (box && widget == box->Image1)
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // Null means no special role here, and Qt goes on to its other factories for the object.
    return nullptr;
}

} // namespace ostrane
