/*
 * Lists the sound inputs and their recording formats, and measures the chosen input live until the
 * dialog ends. Showing the dialog queues FormActivate, which fills the sources, then the formats,
 * then opens the input; a click on a source or a format closes the input and runs the later steps
 * of that chain again. Incoming bytes collect in tampon_ and are cut into equal buffers, each
 * giving one level and one held peak. The caller's settings receive the format and input only on
 * OK.
 */
#include "acquisition/TestInWav.h"

#include "ui_TestInWav.h"

#include "acquisition/WavMain_extrait.h"
#include "platform/audio.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"
#include "util/aides.h"

#include <QRadioButton>
#include <QShortcut>

TTestWavDlg* TestWavDlg = nullptr;

namespace {

const QString sectionWav = QStringLiteral("WAV");
const QString cleIndexMode = QStringLiteral("IndexMode");

// The buttons are deleted at once, not by deleteLater, so the ones added next are counted and
// indexed without the old ones.
void VideGroupe(GroupeRadio* groupe)
{
    for (QRadioButton* item : groupe->items())
        delete item;
}

} // namespace

TTestWavDlg::TTestWavDlg(TparametresSon& son, QWidget* parent)
    : QDialog(parent), ui(new Ui::TTestWavDlg), son_(son)
{
    ui->setupUi(this);
    TestWavDlg = this;
    connect(ui->OKBtn, &QPushButton::clicked, this, &TTestWavDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, [] { AfficheAide(aideSon); });
    VideGroupe(ui->ModeRG);
    ui->OKBtn->setEnabled(false);
    // Only a wish until the formats are known: RemplitModes passes it through IndexModeChoisi with
    // the number of formats listed.
    indexMode = TfichierIni(fichierIni).ReadInteger(sectionWav, cleIndexMode, 0);
}

TTestWavDlg::~TTestWavDlg()
{
    FermeEntree();
    TfichierIni ini(fichierIni);
    // Written whatever the result, so a format clicked before Cancel is still proposed next time.
    ini.WriteInteger(sectionWav, cleIndexMode, indexMode);
    ini.UpdateFile();
    if (TestWavDlg == this)
        TestWavDlg = nullptr;
    delete ui;
}

void TTestWavDlg::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    // The input opens once the dialog runs, so that a device error can close it.
    if (!active_) {
        // active_ stays true, so later show events of the same dialog do not fill the lists again.
        active_ = true;
        QMetaObject::invokeMethod(this, &TTestWavDlg::FormActivate, Qt::QueuedConnection);
    }
}

QString TTestWavDlg::TexteSource(int index) const
{
    const QList<QRadioButton*> items = ui->SourceRG->items();
    return index >= 0 && index < items.size() ? items[index]->text() : QString();
}

void TTestWavDlg::FormActivate()
{
    // The call was queued: the dialog may have been closed before it came.
    if (!isVisible())
        return;
    LindexAudio = son_.indexAudio;
    remplitSources_ = true;
    VideGroupe(ui->SourceRG);
    plateforme::SystemeAudio& systeme = plateforme::systemeAudio();
    for (int i = 0; i < son_.NbreAudio; ++i) {
        QString nom;
        unsigned capacites = 0;
        const QString texte = systeme.capacitesEntree(i, nom, capacites)
                                  ? nom.left(32) + QStringLiteral("...")
                                  : QStringLiteral("Error");
        auto* item = new QRadioButton(texte, ui->SourceRG);
        ui->SourceLayout->addWidget(item);
        connect(item, &QRadioButton::clicked, this, &TTestWavDlg::SourceRGClick);
    }
    const int nbre = int(ui->SourceRG->items().size());
    ui->SourceRG->setVisible(nbre > 1);
    // The input kept from before may be gone: index 2 with two inputs left falls back to 0.
    if (LindexAudio >= nbre)
        LindexAudio = 0;
    ui->SourceRG->setItemIndex(LindexAudio);
    remplitSources_ = false;
    RemplitModes();
    DemarreEntree();
}

void TTestWavDlg::AjouteModes(unsigned capacites)
{
    for (const TmodeSon& mode : ModesDisponibles(capacites)) {
        modes.push_back(mode);
        auto* item = new QRadioButton(TexteModeSon(mode), ui->ModeRG);
        ui->ModeLayout->addWidget(item);
        connect(item, &QRadioButton::clicked, this, &TTestWavDlg::ModeRGClick);
    }
}

void TTestWavDlg::RemplitModes()
{
    remplitModes_ = true;
    VideGroupe(ui->ModeRG);
    modes.clear();
    plateforme::SystemeAudio& systeme = plateforme::systemeAudio();
    QString nom;
    unsigned capacites = 0;
    if (systeme.capacitesEntree(LindexAudio, nom, capacites)) {
        AjouteModes(capacites);
    } else {
        AfficheMessage(QStringLiteral("No sound input on ") + TexteSource(LindexAudio));
        const int nbre = int(ui->SourceRG->items().size());
        if (nbre >= 2) {
            // One other input is tried: from input 0 the last one, from the others input 0. With
            // three inputs, 0 leads to 2, and 1 leads to 0.
            LindexAudio = LindexAudio == 0 ? nbre - 1 : 0;
            if (systeme.capacitesEntree(LindexAudio, nom, capacites)) {
                remplitSources_ = true;
                AjouteModes(capacites);
                ui->SourceRG->setItemIndex(LindexAudio);
                remplitSources_ = false;
            } else {
                AfficheMessage(QStringLiteral("No sound input on ") + TexteSource(LindexAudio) +
                               QStringLiteral(" either"));
            }
        }
    }
    ui->ModeRG->setItemIndex(IndexModeChoisi(indexMode, int(modes.size())));
    remplitModes_ = false;
}

// Expects the former input closed and the formats listed, since the selected item is used as an
// index into modes.
void TTestWavDlg::DemarreEntree()
{
    const int choisi = ui->ModeRG->itemIndex();
    // With no format listed there is nothing to measure, nor to choose.
    ui->OKBtn->setEnabled(choisi >= 0 && choisi < int(modes.size()));
    if (!ui->OKBtn->isEnabled())
        return;
    const TmodeSon& m = modes[std::size_t(choisi)];
    is8bits = m.bits == 8;
    crete.Initialise(m.rate, m.bits);
    // Bytes left from the former format would be measured with the wrong sample size.
    tampon_.clear();
    AfficheNiveau(0, 0);
    HwaveIn = plateforme::systemeAudio().ouvreEntree(LindexAudio, {m.rate, m.bits, m.stereo});
    if (!HwaveIn) {
        ErreurPeripherique();
        return;
    }
    connect(HwaveIn.get(), &plateforme::EntreeAudio::donneesPretes, this, &TTestWavDlg::BoucleEntree);
    // Queued because ErreurPeripherique destroys the input, which must not happen while that
    // object is still emitting the signal.
    connect(HwaveIn.get(), &plateforme::EntreeAudio::erreur, this, &TTestWavDlg::ErreurPeripherique,
            Qt::QueuedConnection);
}

void TTestWavDlg::FermeEntree()
{
    // Disconnected first, so that nothing emitted during its destruction comes back to the dialog.
    if (HwaveIn)
        HwaveIn->disconnect(this);
    HwaveIn.reset();
}

void TTestWavDlg::BoucleEntree()
{
    if (!HwaveIn)
        return;
    tampon_ += HwaveIn->lit();
    qsizetype lu = 0;
    // Only whole buffers are measured: with two and a half waiting, two levels are shown and the
    // half stays for the next call.
    while (tampon_.size() - lu >= tailleTamponNiveau) {
        const int a = CreteTampon(tampon_.constData() + lu, tailleTamponNiveau, is8bits);
        AfficheNiveau(a, crete.Ajoute(a));
        lu += tailleTamponNiveau;
    }
    tampon_.remove(0, lu);
}

void TTestWavDlg::AfficheNiveau(int a, int crete)
{
    ui->VolumePB->setValue(crete);
    // Two pixels per level unit: level 50 puts the mark 98 pixels right of the bar's left edge.
    ui->CourantB->move(ui->VolumePB->x() + 2 * a - 2, ui->CourantB->y());
}

void TTestWavDlg::ErreurPeripherique()
{
    if (!close_complete) {
        // Closed before the message, whose event loop would otherwise go on receiving sound data.
        FermeEntree();
        AfficheMessage(QStringLiteral("Sound device problem"));
        close_complete = true;
        son_.indexAudio = 0;
    }
    reject();
}

void TTestWavDlg::ModeRGClick()
{
    const int index = ui->ModeRG->itemIndex();
    if (remplitModes_ || index < 0)
        return;
    indexMode = index;
    FermeEntree();
    DemarreEntree();
}

void TTestWavDlg::SourceRGClick()
{
    const int index = ui->SourceRG->itemIndex();
    if (remplitSources_ || index < 0 || index == LindexAudio)
        return;
    LindexAudio = index;
    FermeEntree();
    // The formats belong to the input, so they are listed again before DemarreEntree reads the
    // selected one.
    RemplitModes();
    DemarreEntree();
}

void TTestWavDlg::OKBtnClick()
{
    const int choisi = ui->ModeRG->itemIndex();
    if (choisi < 0 || choisi >= int(modes.size()))
        return;
    const TmodeSon& m = modes[std::size_t(choisi)];
    son_.FreqEch = std::uint32_t(m.rate);
    son_.NBits = std::uint8_t(m.bits);
    son_.stereo = m.stereo;
    son_.indexAudio = std::uint16_t(LindexAudio);
    accept();
}

// Accept and reject both end here, so OK, Cancel and a device error share this closing.
void TTestWavDlg::done(int resultat)
{
    // The input is closed before the dialog goes.
    FermeEntree();
    QDialog::done(resultat);
}
