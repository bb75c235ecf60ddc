#pragma once

#include <QWidget>

class KitText;
class SettingsSymbol;

// A row with a control: on the leading side a symbol and a title over an
// optional detail, on the trailing side the control at a fixed width.
class SettingsControlRow : public QWidget
{
    Q_OBJECT
public:
    // The title and detail are shown as given (callers localise them).
    SettingsControlRow(const QString &symbol, const QString &title, const QString &detail, QWidget *control,
                       int controlWidth, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setDetail(const QString &detail);
    void setTextSpacing(int spacing);
    void setMinimumGap(int gap);
    KitText *titleLabel() const { return m_title; }
    KitText *detailLabel() const { return m_detail; }
    QWidget *control() const { return m_control; }

private:
    SettingsSymbol *m_symbol;
    KitText *m_title;
    KitText *m_detail;
    QWidget *m_control;
    class QVBoxLayout *m_texts;
    class QHBoxLayout *m_row;
    class QSpacerItem *m_gap;
};
