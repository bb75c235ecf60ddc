#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A row of exclusive segments, each tagged with a value. A value that no
// segment carries selects none. Only a click emits activated().
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    struct Option
    {
        QString value;
        QString label;
    };

    explicit SegmentedControl(QList<Option> options, QWidget *parent = nullptr);

    void setCurrentValue(const QString &value);
    QString currentValue() const;
    void setLabels(const QStringList &labels);
    QAbstractButton *segment(const QString &value) const;
    int count() const { return int(m_options.size()); }

Q_SIGNALS:
    void activated(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Option> m_options;
    QButtonGroup *m_group;
};
