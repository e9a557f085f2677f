/*
 * Runs a modal window whose button asks the program's user-interface object to open the IMCCE
 * request form, and which accepts only when that succeeds.
 */
#include "shell/EphemerU.h"

#include "ui_EphemerU.h"

#include "util/tavutil_messages.h"

TEphemerForm* EphemerForm = nullptr;

namespace {

// The public request form of the IMCCE ephemeris service.
const QString formulaireEphemerides = QStringLiteral("https://ssp.imcce.fr/forms/ephemeris");

} // namespace

TEphemerForm::TEphemerForm(QWidget* parent) : QDialog(parent), ui(new Ui::TEphemerForm)
{
    ui->setupUi(this);
    EphemerForm = this;
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TEphemerForm::BitBtn1Click);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TEphemerForm::~TEphemerForm()
{
    // Clears the global only if it still names this window, so that another window's registration
    // is not wiped.
    if (EphemerForm == this)
        EphemerForm = nullptr;
    delete ui;
}

void TEphemerForm::BitBtn1Click()
{
    TinterfaceUtilisateur* utilisateur = InterfaceUtilisateur();
    // A missing interface object counts as a failed open: the test stops before the call, and the
    // early return keeps the window up.
    if (utilisateur == nullptr || !utilisateur->ouvreDocument(formulaireEphemerides)) {
        AfficheMessage(
            QStringLiteral("Unable to open the IMCCE ephemeris server %1: check the connection to the "
                           "Internet, or open it in a web browser.")
                .arg(formulaireEphemerides));
        return;
    }
    accept();
}

void EphemeridesClick(QWidget* parent)
{
    TEphemerForm fenetre(parent);
    fenetre.exec();
}
