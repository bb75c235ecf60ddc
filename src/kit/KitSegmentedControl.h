#pragma once

#include <QFont>
#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A row of exclusive segments, each tagged with a value, in the look it lies
// in; the chosen one stands out as a raised chip. A value that no segment
// carries chooses none. Only a click emits activated(). The first segment
// sits on the leading side.
class KitSegmentedControl : public QWidget
{
    Q_OBJECT
public:
    struct Option
    {
        QString value;
        QString label;
    };

    explicit KitSegmentedControl(QList<Option> options, QWidget *parent = nullptr);

    void setCurrentValue(const QString &value);
    QString currentValue() const;
    // The chosen segment's index, or -1.
    int chosenIndex() const;
    void setLabels(const QStringList &labels);
    void setSegmentFont(const QFont &font);
    QAbstractButton *segment(const QString &value) const;
    QAbstractButton *segmentAt(int index) const;
    int count() const { return int(m_options.size()); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void activated(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Option> m_options;
    QButtonGroup *m_group;
};
