/*
 * Maps the checked radio button to an index and back. The buttons are looked up at each call,
 * nested ones included, so none added later is missed.
 */
#include "platform/grouperadio.h"

#include <QRadioButton>

GroupeRadio::GroupeRadio(QWidget* parent) : QGroupBox(parent) {}

QList<QRadioButton*> GroupeRadio::items() const
{
    return findChildren<QRadioButton*>();
}

int GroupeRadio::itemIndex() const
{
    const QList<QRadioButton*> boutons = items();
    for (qsizetype i = 0; i < boutons.size(); ++i) {
        if (boutons[i]->isChecked()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GroupeRadio::setItemIndex(int index)
{
    const QList<QRadioButton*> boutons = items();
    if (index >= 0 && index < boutons.size()) {
        // Auto-exclusion unchecks the button checked before, among those sharing its parent.
        boutons[index]->setChecked(true);
        return;
    }
    // Auto-exclusive buttons refuse to be all unchecked one by one.
    for (QRadioButton* b : boutons) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}
