#pragma once
// A drop-down list that tells when the user opens it, before the items show: windows rebuild
// their items then (the cameras plugged in since the last look).
#include <QComboBox>

namespace plateforme {

class ListeDeroulante : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        Q_EMIT deroule();
        QComboBox::showPopup();
    }
Q_SIGNALS:
    void deroule();
};

} // namespace plateforme
