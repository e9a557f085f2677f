#pragma once
// A titled group of radio buttons that answers with the index of the checked one: the buttons are
// the group's radio-button children in the order they were laid out, item 0 first.
#include <QGroupBox>
#include <QList>

class QRadioButton;

class GroupeRadio : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupeRadio(QWidget* parent = nullptr);

    // The checked item; -1 when none is.
    int itemIndex() const;
    // Checks item index; none for an index outside the items.
    void setItemIndex(int index);
    QList<QRadioButton*> items() const;
};
