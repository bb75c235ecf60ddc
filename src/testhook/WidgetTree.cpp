#include "WidgetTree.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

constexpr int maximumText = 200;

QJsonArray rect(const QRect &r)
{
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

QString focusPolicyName(Qt::FocusPolicy policy)
{
    switch (policy) {
    case Qt::NoFocus: return QStringLiteral("none");
    case Qt::TabFocus: return QStringLiteral("tab");
    case Qt::ClickFocus: return QStringLiteral("click");
    case Qt::StrongFocus: return QStringLiteral("strong");
    case Qt::WheelFocus: return QStringLiteral("wheel");
    }
    return QStringLiteral("none");
}

QString textOf(const QWidget *widget)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        text = line->text();
    else if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        text = edit->toPlainText();
    else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        text = plain->toPlainText();
    else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        text = combo->currentText();
    else if (const auto *slider = qobject_cast<const QAbstractSlider *>(widget))
        text = QString::number(slider->value());
    else if (const QVariant property = widget->property("text"); property.typeId() == QMetaType::QString)
        text = property.toString();
    return text.left(maximumText);
}

// What input the widget takes, so a test knows whether to type, scroll or
// click: "text" for anything that edits text, "scroll" for scrolling views
// and sliders, "click" otherwise.
QString inputKind(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->isReadOnly() ? QStringLiteral("click") : QStringLiteral("text");
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->isReadOnly() ? QStringLiteral("scroll") : QStringLiteral("text");
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->isReadOnly() ? QStringLiteral("scroll") : QStringLiteral("text");
    if (qobject_cast<const QAbstractSpinBox *>(widget))
        return QStringLiteral("text");
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable() ? QStringLiteral("text") : QStringLiteral("click");
    if (qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QAbstractSlider *>(widget))
        return QStringLiteral("scroll");
    return QStringLiteral("click");
}

using Quits = std::function<bool(const QObject *)>;

// A menu's items are no widgets, yet they take clicks and keys like any.
void describeMenuItems(const QMenu *menu, const QRect &clip, const Quits &quits, QJsonArray &out)
{
    for (QAction *action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QRect local = menu->actionGeometry(action);
        const QRect global(menu->mapToGlobal(local.topLeft()), local.size());
        const QRect visible = global.intersected(clip);
        if (visible.isEmpty())
            continue;
        QJsonObject entry{
            {QStringLiteral("class"), QStringLiteral("QAction")},
            {QStringLiteral("objectName"), action->objectName()},
            {QStringLiteral("text"), action->text().left(maximumText)},
            {QStringLiteral("geometry"), rect(global)},
            {QStringLiteral("visible"), rect(visible)},
            {QStringLiteral("enabled"), action->isEnabled()},
            {QStringLiteral("hasFocus"), menu->activeAction() == action},
            {QStringLiteral("input"), QStringLiteral("click")},
            {QStringLiteral("depth"), 1},
        };
        if (quits(action))
            entry.insert(QStringLiteral("quits"), true);
        out.append(entry);
    }
}

void describeChildren(const QWidget *parent, const QRect &clip, int depth, const Quits &quits, QJsonArray &out)
{
    for (QObject *object : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget || widget->isWindow() || !widget->isVisible())
            continue;
        const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        const QRect visible = global.intersected(clip);
        if (visible.isEmpty())
            continue;
        QJsonObject entry{
            {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
            {QStringLiteral("objectName"), widget->objectName()},
            {QStringLiteral("accessibleName"), widget->accessibleName()},
            {QStringLiteral("geometry"), rect(global)},
            {QStringLiteral("visible"), rect(visible)},
            {QStringLiteral("enabled"), widget->isEnabled()},
            {QStringLiteral("focusPolicy"), focusPolicyName(widget->focusPolicy())},
            {QStringLiteral("hasFocus"), widget->hasFocus()},
            {QStringLiteral("input"), inputKind(widget)},
            {QStringLiteral("depth"), depth},
        };
        if (const QString text = textOf(widget); !text.isEmpty())
            entry.insert(QStringLiteral("text"), text);
        if (quits(widget))
            entry.insert(QStringLiteral("quits"), true);
        out.append(entry);
        describeChildren(widget, visible, depth + 1, quits, out);
    }
}

void hashChildren(const QWidget *parent, QCryptographicHash &hash)
{
    for (QObject *object : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget || widget->isWindow() || !widget->isVisible())
            continue;
        const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        const int numbers[] = {global.x(), global.y(), global.width(), global.height(), widget->isEnabled()};
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(numbers), sizeof numbers));
        hash.addData(QByteArrayView(widget->metaObject()->className()));
        hashChildren(widget, hash);
    }
}

} // namespace

namespace WidgetTree {

QString layoutSignature()
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
        const int numbers[] = {frame.x(), frame.y(), frame.width(), frame.height()};
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(numbers), sizeof numbers));
        hashChildren(window, hash);
    }
    return QString::fromLatin1(hash.result().toHex());
}

QJsonObject describeWindow(QWidget *window, int index, const QString &role, const Quits &quits)
{
    const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
    QJsonArray widgets;
    if (const auto *menu = qobject_cast<const QMenu *>(window))
        describeMenuItems(menu, frame, quits, widgets);
    describeChildren(window, frame, 1, quits, widgets);
    return QJsonObject{
        {QStringLiteral("index"), index},
        {QStringLiteral("role"), role},
        {QStringLiteral("class"), QString::fromLatin1(window->metaObject()->className())},
        {QStringLiteral("objectName"), window->objectName()},
        {QStringLiteral("title"), window->windowTitle()},
        {QStringLiteral("geometry"), rect(frame)},
        {QStringLiteral("active"), window->isActiveWindow()},
        {QStringLiteral("modal"), window->isModal()},
        {QStringLiteral("popup"), window->windowType() == Qt::Popup},
        {QStringLiteral("enabled"), window->isEnabled()},
        {QStringLiteral("widgets"), widgets},
    };
}

QJsonArray windows(const std::function<QString(QWidget *)> &role, const Quits &quits)
{
    QJsonArray result;
    int index = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        result.append(describeWindow(window, index++, role(window), quits));
    }
    return result;
}

} // namespace WidgetTree
