// The about box and the ephemeris request, reached from the frame's menus.
#include "cadre_test.h"

#include "shell/EphemerU.h"
#include "shell/about.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Puts the whole frame on screen, because both tests start from its menu commands and never build
// the boxes themselves.
class Apropos : public Cadre {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it points the settings file and the temporary folder into
        // the test's folder before a frame is made. Its TearDown destroys the frame.
        Cadre::SetUp();
        Cree();
        cadre->show();
    }
};

TEST_F(Apropos, BoiteAProposEtDerniereVersion)
{
    ASSERT_TRUE(Commande("AboutItem")->isEnabled());
    QString titre, produit, version, bouton, bulle;
    bool fermee = false;
    // The handler has to be in place before the trigger below, which returns only once the box is
    // closed. It copies the texts into locals because the labels go away with the box, so the
    // checks after the trigger can no longer read them.
    QuandModal<TAboutBox>([&](TAboutBox* boite) {
        EXPECT_EQ(AboutBox, boite);
        titre = boite->windowTitle();
        produit = boite->findChild<QLabel*>("ProductName")->text();
        version = boite->findChild<QLabel*>("NumeroVersionLabel")->text();
        bulle = boite->findChild<QLabel*>("ImageFfmpeg")->toolTip();
        auto* versionBtn = boite->findChild<QPushButton*>("VersionBtn");
        bouton = versionBtn->text();
        QTest::mouseClick(versionBtn, Qt::LeftButton);
        // The browser cannot be reached: the user is told, the box stays.
        utilisateur.ouvertureReussie = false;
        QTest::mouseClick(versionBtn, Qt::LeftButton);
        // Read before OK is clicked, so it tells whether either attempt to open the site closed
        // the box.
        fermee = !boite->isVisible();
        QTest::mouseClick(boite->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    });
    Commande("AboutItem")->trigger();
    EXPECT_EQ(titre, "About Tavinexo");
    EXPECT_EQ(produit, "Tavinexo/ffmpeg 64-bit");
    EXPECT_TRUE(version.startsWith("Version ")) << version.toStdString();
    EXPECT_EQ(bouton, "&Latest release");
    EXPECT_EQ(bulle, "Uses FFmpeg");
    EXPECT_FALSE(fermee);
    // Two clicks give two entries: the scripted user records the address for the attempt that
    // fails as well as for the one that succeeds.
    EXPECT_EQ(utilisateur.documents, QStringList(2, "https://www.tavinexo.org/releases/latest"));
    // One message for two clicks: only the second came after ouvertureReussie was set to false.
    EXPECT_EQ(utilisateur.messages,
              QStringList{"Unable to open the site https://www.tavinexo.org: check the connection to the "
                          "Internet, or open it in a web browser."});
    // Freed when closed.
    EXPECT_EQ(AboutBox, nullptr);
}

TEST_F(Apropos, DemandeDEphemerides)
{
    ASSERT_TRUE(Commande("EphmridesIMCCE1")->isEnabled());
    QString titre, bouton;
    QStringList lignes;
    bool ouverteApresEchec = false;
    utilisateur.ouvertureReussie = false;
    QuandModal<TEphemerForm>([&](TEphemerForm* fenetre) {
        titre = fenetre->windowTitle();
        lignes = fenetre->findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
        EXPECT_TRUE(fenetre->findChild<QPlainTextEdit*>("Memo1")->isReadOnly());
        auto* imcce = fenetre->findChild<QPushButton*>("BitBtn1");
        bouton = imcce->text();
        QTest::mouseClick(imcce, Qt::LeftButton);
        ouverteApresEchec = fenetre->isVisible();
        utilisateur.ouvertureReussie = true;
        // This click succeeds, and it is what closes the window: the handler never presses Cancel,
        // yet EphemerForm is null once the trigger returns.
        QTest::mouseClick(imcce, Qt::LeftButton);
    });
    Commande("EphmridesIMCCE1")->trigger();
    EXPECT_EQ(titre, "Ephemerides IMCCE");
    EXPECT_EQ(bouton, "IMCCE");
    // The text is compared exactly, line by line, including the blank that ends the fourth line.
    EXPECT_EQ(lignes,
              (QStringList{"To retrieve ephemeris data for planets, comets, etc.",
                           "Access the ephemeris server of the Institute of Celestial Mechanics (IMCCE)",
                           "by clicking the button below. Then, once you have generated the data,",
                           "save it to a VOTable file (with the .xml extension) ",
                           "by clicking the button in the upper-right corner of the table.",
                           "Finally, open the file in Tavinexo."}));
    EXPECT_TRUE(ouverteApresEchec);
    EXPECT_EQ(utilisateur.messages,
              QStringList{
                  "Unable to open the IMCCE ephemeris server https://ssp.imcce.fr/forms/ephemeris: check the "
                  "connection to the Internet, or open it in a web browser."});
    EXPECT_EQ(utilisateur.documents.size(), 2);
    EXPECT_TRUE(utilisateur.documents.last().contains("imcce")) << utilisateur.documents.last().toStdString();
    EXPECT_EQ(EphemerForm, nullptr);

    // Cancel closes it without opening anything.
    QuandModal<TEphemerForm>([](TEphemerForm* fenetre) {
        QTest::mouseClick(fenetre->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    });
    Commande("EphmridesIMCCE1")->trigger();
    // Still the two entries of the failed and the successful click above; a third would mean that
    // Cancel had opened the address.
    EXPECT_EQ(utilisateur.documents.size(), 2);
}

} // namespace
