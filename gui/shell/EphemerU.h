#pragma once
// The ephemeris request: how to obtain an ephemeris table from the IMCCE ephemeris service, and
// the button that opens its request form in the web browser. The VOTable file the service gives
// is then opened like any other ".xml" file.
#include <QDialog>

namespace Ui {
class TEphemerForm;
}

class TEphemerForm : public QDialog {
    Q_OBJECT
public:
    explicit TEphemerForm(QWidget* parent = nullptr);
    ~TEphemerForm() override;

    Ui::TEphemerForm* ui;

    // The "IMCCE" button: the request form in the web browser, and the window closes; when the
    // browser cannot be reached the user is told and the window stays.
    void BitBtn1Click();
};

// The ephemeris request while it is shown; null otherwise.
extern TEphemerForm* EphemerForm;

// File/New/Ephemeris IMCCE: the window, modal, freed when closed.
void EphemeridesClick(QWidget* parent);
