#pragma once
// The group that changes the number of rows of a page, shared by the copy and the resampling
// dialogs: the current number, the new number changed only by its spin buttons (down to the
// power of two below, up to the one above) or by "One out of every" N rows.
class QCheckBox;
class QLabel;
class QLineEdit;
class QObject;
class QSpinBox;

struct TgroupeNmes {
    QLineEdit* OldNmesEdit;
    QLineEdit* NewNmesEdit;
    QSpinBox* NmesSpin; // its two arrows are the spin buttons
    QCheckBox* UnsurNCB;
    QSpinBox* UnsurNSE;
    QLabel* PointsLabel;

    // Spin buttons and new number available exactly when "One out of every" is not ticked; the
    // factor shown exactly when it is, and then the new number is the current one divided by it.
    void Rafraichit() const;
    void SpinBas() const;
    void SpinHaut() const;
    // Connects the box, the factor and the spin buttons, for the life of `contexte`.
    void Cable(QObject* contexte) const;
    int ancien() const;
    int nouveau() const;
};
