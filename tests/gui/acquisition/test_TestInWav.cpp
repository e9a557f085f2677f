// The recording options on made-up inputs: the lists they show, the level, what OK hands back.
#include "../../core/support/utilisateur_factice.h"
#include "audio_factice.h"
#include "controles_son.h"


#include "acquisition/TestInWav.h"
#include "acquisition/WavMain_extrait.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"

#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the recording options dialog against made-up sound inputs and checks its lists, its level
// display and the sound settings it changes. A test fills `systeme.entrees`, calls `Ouvre`, then
// clicks or pushes samples through `systeme.derniere`, the input last opened. Results are read
// from three places: the widgets, the shared `son`, and what the fakes recorded, namely the
// openings and the messages. The inputs must be described before `Ouvre`, which copies their count
// into `son`. The ini file lives in the temporary folder, so no kept index passes from one test to
// the next.
class OptionsEnregistrement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no dialog runs without a
        // folder for its ini file.
        ASSERT_TRUE(dossier.isValid());
        fichierIni = dossier.filePath(QStringLiteral("Tavinexo.ini"));
    }
    // The folder is removed with the fixture, so the global path is emptied rather than left
    // pointing into it.
    void TearDown() override { fichierIni.clear(); }

    // The dialog up, on `entrees` inputs, with its activation done.
    std::unique_ptr<TTestWavDlg> Ouvre()
    {
        son.NbreAudio = std::uint16_t(systeme.entrees.size());
        auto d = std::make_unique<TTestWavDlg>(son);
        d->show();
        // Runs the events posted by `show`, so the lists are filled and the input opened before
        // the test looks at them.
        QCoreApplication::processEvents();
        return d;
    }
    static QStringList Textes(GroupeRadio* groupe)
    {
        QStringList textes;
        for (QRadioButton* item : groupe->items())
            textes << item->text();
        return textes;
    }
    // A real click on the button, so the dialog reacts as it does to the user. `index` must be
    // within the list as it stands now, since changing source rebuilds the modes.
    static void Clique(GroupeRadio* groupe, int index) { QTest::mouseClick(groupe->items().at(index), Qt::LeftButton); }

    QTemporaryDir dossier;
    TutilisateurFactice utilisateur;
    SystemeFactice systeme;
    TparametresSon son;
};

// With a single input the source list is hidden, and the one format offered is chosen without a
// click.
TEST_F(OptionsEnregistrement, UnSeulFormatUneSeuleEntree)
{
    systeme.entrees = {{QStringLiteral("Micro"), 0x800}};
    auto d = Ouvre();
    EXPECT_EQ(Textes(Controle<GroupeRadio>(d.get(), "ModeRG")), QStringList{"44100 Hz 16 bits stereo"});
    EXPECT_EQ(Controle<GroupeRadio>(d.get(), "ModeRG")->itemIndex(), 0);
    EXPECT_TRUE(Controle<GroupeRadio>(d.get(), "SourceRG")->isHidden());
    EXPECT_TRUE(Controle<QAbstractButton>(d.get(), "OKBtn")->isEnabled());
    // The input is measured in the chosen format.
    ASSERT_EQ(systeme.ouvertures.size(), 1u);
    EXPECT_EQ(systeme.ouvertures[0].second.frequence, 44100);
    EXPECT_TRUE(systeme.ouvertures[0].second.stereo);

    QTest::mouseClick(Controle<QAbstractButton>(d.get(), "OKBtn"), Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(son.FreqEch, 44100u);
    EXPECT_EQ(son.NBits, 16);
    EXPECT_TRUE(son.stereo);
    EXPECT_EQ(systeme.derniere, nullptr) << "the input is closed with the dialog";
}

// The kept index 11 lies beyond the six formats, so the last one, index 5, is taken. It also wins
// over the format held in `son`, 11025 Hz on 8 bits.
TEST_F(OptionsEnregistrement, IndexGardeChoisitLeDernierEtAnnulerLeGardeAussi)
{
    {
        TfichierIni ini(fichierIni);
        ini.WriteInteger(QStringLiteral("WAV"), QStringLiteral("IndexMode"), 11);
        ASSERT_TRUE(ini.UpdateFile());
    }
    systeme.entrees = {{QStringLiteral("Micro"), 0x1 | 0x4 | 0x10 | 0x40 | 0x100 | 0x400}};
    son.FreqEch = 11025;
    son.NBits = 8;
    auto d = Ouvre();
    ASSERT_EQ(Controle<GroupeRadio>(d.get(), "ModeRG")->items().size(), 6);
    EXPECT_EQ(Controle<GroupeRadio>(d.get(), "ModeRG")->itemIndex(), 5);
    EXPECT_EQ(systeme.ouvertures.back().second.frequence, 44100);

    // A click reopens the input in the new format; Cancel changes nothing of the sound window
    // but the index clicked is kept.
    Clique(Controle<GroupeRadio>(d.get(), "ModeRG"), 2);
    EXPECT_EQ(systeme.ouvertures.size(), 2u);
    EXPECT_EQ(systeme.ouvertures.back().second.frequence, 22050);
    EXPECT_EQ(systeme.ouvertures.back().second.bits, 8);
    QTest::mouseClick(Controle<QAbstractButton>(d.get(), "CancelBtn"), Qt::LeftButton);
    // The dialog is gone before the ini file is read, so an index written as late as its
    // destruction counts too.
    d.reset();
    EXPECT_EQ(son.FreqEch, 11025u);
    EXPECT_EQ(son.NBits, 8);
    EXPECT_EQ(TfichierIni(fichierIni).ReadInteger(QStringLiteral("WAV"), QStringLiteral("IndexMode"), -1), 2);
}

// Samples are unsigned bytes with their middle at 128, and the level is the height of the peak
// above it: 228 gives 100, 138 gives 10. The marker stands at twice the level less 2 pixels from
// the bar's left edge, hence the offsets -2, 198 and 18.
TEST_F(OptionsEnregistrement, NiveauAvecMaintienDeCrete)
{
    systeme.entrees = {{QStringLiteral("Micro"), 0x1}}; // 11025 Hz, 8 bits, mono
    auto d = Ouvre();
    ASSERT_NE(systeme.derniere, nullptr);
    // Only values below the middle: no level.
    systeme.derniere->Recoit(QByteArray(4096, char(30)));
    EXPECT_EQ(Controle<QProgressBar>(d.get(), "VolumePB")->value(), 0);
    EXPECT_EQ(Controle<QWidget>(d.get(), "CourantB")->x(), Controle<QProgressBar>(d.get(), "VolumePB")->x() - 2);
    QByteArray fort(4096, char(128));
    fort[100] = char(228);
    // Two buffers in one delivery, the second half a buffer short: one is measured now.
    systeme.derniere->Recoit(fort + QByteArray(2048, char(128)));
    EXPECT_EQ(Controle<QProgressBar>(d.get(), "VolumePB")->value(), 100);
    EXPECT_EQ(Controle<QWidget>(d.get(), "CourantB")->x(), Controle<QProgressBar>(d.get(), "VolumePB")->x() + 198);
    // The peak holds over four buffers at this rate, the current level moves at once.
    for (int i = 0; i < 4; ++i)
        systeme.derniere->Recoit(QByteArray(4096, char(138)));
    EXPECT_EQ(Controle<QProgressBar>(d.get(), "VolumePB")->value(), 100);
    EXPECT_EQ(Controle<QWidget>(d.get(), "CourantB")->x(), Controle<QProgressBar>(d.get(), "VolumePB")->x() + 18);
    // The fifth weaker buffer ends the hold: the bar drops from 100 to the current level, 138 -
    // 128 = 10.
    systeme.derniere->Recoit(QByteArray(4096, char(138)));
    EXPECT_EQ(Controle<QProgressBar>(d.get(), "VolumePB")->value(), 10);
}

TEST_F(OptionsEnregistrement, SourcesIllisiblesOuSansFormat)
{
    systeme.entrees = {{QStringLiteral("Carte son intégrée avec un nom bien trop long"), 0x4},
                       {QStringLiteral("Casque"), 0, false},
                       {QStringLiteral("USB"), 0x8}};
    son.indexAudio = 1;
    auto d = Ouvre();
    // A long name is cut after 32 characters before the dots are added; the short "USB" gets the
    // dots as well. An input that cannot be read keeps its place as "Error", so list positions
    // still match input indexes.
    EXPECT_EQ(Textes(Controle<GroupeRadio>(d.get(), "SourceRG")),
              QStringList({"Carte son intégrée avec un nom b...", "Error", "USB..."}));
    EXPECT_FALSE(Controle<GroupeRadio>(d.get(), "SourceRG")->isHidden());
    // The chosen input cannot be read: the other end of the list is tried.
    EXPECT_EQ(utilisateur.messages, QStringList{"No sound input on Error"});
    EXPECT_EQ(d->LindexAudio, 0);
    EXPECT_EQ(Controle<GroupeRadio>(d.get(), "SourceRG")->itemIndex(), 0);
    EXPECT_EQ(Textes(Controle<GroupeRadio>(d.get(), "ModeRG")), QStringList{"11025 Hz 16 bits"});

    Clique(Controle<GroupeRadio>(d.get(), "SourceRG"), 2);
    EXPECT_EQ(Textes(Controle<GroupeRadio>(d.get(), "ModeRG")), QStringList{"11025 Hz 16 bits stereo"});
    EXPECT_EQ(systeme.ouvertures.back().first, 2);
    QTest::mouseClick(Controle<QAbstractButton>(d.get(), "OKBtn"), Qt::LeftButton);
    EXPECT_EQ(son.indexAudio, 2);
    EXPECT_TRUE(son.stereo);

    // An input that offers no format: nothing to choose, nothing opened.
    systeme.entrees = {{QStringLiteral("Muet"), 0}};
    // Forgets the openings made by the first dialog, so the check for none concerns the new one
    // alone.
    systeme.ouvertures.clear();
    son.indexAudio = 0;
    // The new dialog is built and shown before the assignment destroys the old one, which OK has
    // already closed.
    d = Ouvre();
    EXPECT_TRUE(Controle<GroupeRadio>(d.get(), "ModeRG")->items().isEmpty());
    EXPECT_FALSE(Controle<QAbstractButton>(d.get(), "OKBtn")->isEnabled());
    EXPECT_TRUE(systeme.ouvertures.empty());
}

TEST_F(OptionsEnregistrement, PanneDuPeripherique)
{
    systeme.entrees = {{QStringLiteral("A"), 0x4}, {QStringLiteral("B"), 0x4, true, false}};
    son.indexAudio = 1;
    auto d = Ouvre();
    EXPECT_EQ(utilisateur.messages, QStringList{"Sound device problem"});
    // Unlike Cancel, a device failure does change `son`: the index moves from B to A, although the
    // dialog ends as rejected.
    EXPECT_EQ(son.indexAudio, 0);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);

    // An input that fails while measured: said once, and the dialog closes.
    utilisateur.messages.clear();
    son.indexAudio = 0;
    d = Ouvre();
    ASSERT_NE(systeme.derniere, nullptr);
    systeme.derniere->Panne();
    // The dialog may close later than the failure, through the event loop, so the test waits
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&d] { return !d->isVisible(); }));
    EXPECT_EQ(utilisateur.messages, QStringList{"Sound device problem"});
    EXPECT_EQ(systeme.derniere, nullptr);
}

} // namespace
