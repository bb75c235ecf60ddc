#pragma once

#include "core/RailEnums.h"

#include <QWidget>

// The header of the module detail panel: the module's symbol on a tinted
// tile, its title and its one-line description (at most two lines).
class ModuleDetailHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ModuleDetailHeader(RailModule module, QWidget *parent = nullptr);

    RailModule module() const { return m_module; }
    const QString &symbol() const { return m_symbol; }
    QStringList subtitleLines(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // How high a module's header comes out in a width, before it is built.
    static int height(RailModule module, int width);
    QSize sizeHint() const override;

    static constexpr double tileSide = 34;
    static constexpr double spacing = 10;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double textWidth(double width) const;

    RailModule m_module;
    QString m_symbol;
};
