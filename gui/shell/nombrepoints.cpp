/*
 * Computes the new number of rows of a page from two spin arrows or from a division of the current
 * number. The line edits themselves hold the numbers, and Cable must run first, since it sets the
 * ranges the other methods count on.
 */
#include "shell/nombrepoints.h"

#include "shell/pages_echantillon.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

int TgroupeNmes::ancien() const
{
    return OldNmesEdit->text().toInt();
}

int TgroupeNmes::nouveau() const
{
    return NewNmesEdit->text().toInt();
}

void TgroupeNmes::Rafraichit() const
{
    const bool unSurN = UnsurNCB->isChecked();
    NmesSpin->setVisible(!unSurN);
    NewNmesEdit->setEnabled(!unSurN);
    UnsurNSE->setVisible(unSurN);
    PointsLabel->setVisible(unSurN);
    // Integer division drops the remainder: 100 rows with a factor of 3 give 33. The range set in
    // Cable keeps the divisor at 2 or more.
    if (unSurN)
        NewNmesEdit->setText(QString::number(ancien() / UnsurNSE->value()));
}

void TgroupeNmes::SpinBas() const
{
    NewNmesEdit->setText(QString::number(NmesSpinBas(nouveau())));
    Rafraichit();
}

void TgroupeNmes::SpinHaut() const
{
    NewNmesEdit->setText(QString::number(NmesSpinHaut(nouveau())));
    Rafraichit();
}

void TgroupeNmes::Cable(QObject* contexte) const
{
    // The slots hold a copy of the pointers, so this structure may disappear before `contexte`.
    const TgroupeNmes groupe = *this;
    // Resting at 0 between -1 and 1, the box reports only the direction of an arrow. It is put
    // back to 0 after each press, without which a second press the same way would meet the limit
    // and emit nothing.
    NmesSpin->setRange(-1, 1);
    NmesSpin->setValue(0);
    UnsurNSE->setRange(2, 16);
    QObject::connect(UnsurNCB, &QCheckBox::toggled, contexte, [groupe] { groupe.Rafraichit(); });
    QObject::connect(UnsurNSE, &QSpinBox::valueChanged, contexte, [groupe] { groupe.Rafraichit(); });
    QObject::connect(NmesSpin, &QSpinBox::valueChanged, contexte, [groupe](int sens) {
        if (sens == 0)
            return;
        {
            const QSignalBlocker silence(groupe.NmesSpin);
            groupe.NmesSpin->setValue(0);
        }
        if (sens < 0)
            groupe.SpinBas();
        else
            groupe.SpinHaut();
    });
}
