// The spectrum window of a document saved and opened again by the program started anew: the
// peaks it labelled are labelled again, with their table, and the document saves the same bytes.
#include "../shell/programme_essai.h"

#include "analysis/graphfft.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "util/inifile.h"

#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>

#include <cmath>
#include <numbers>

namespace {

class SpectreReouvert : public Programme {
protected:
    // The peak settings are the program's: the next tests get them back as they were.
    void SetUp() override
    {
        Programme::SetUp();
        raies_ = nbreHarmAff;
        montrees_ = afficheHarmoniques;
    }
    void TearDown() override
    {
        Programme::TearDown();
        nbreHarmAff = raies_;
        afficheHarmoniques = montrees_;
    }
    // One second of y = sin(2π·50t) + 0.6·sin(2π·120t) sampled 1024 times: peaks at 50 Hz and
    // 120 Hz exactly.
    QString Signal()
    {
        QByteArray texte = "t,y\n";
        for (int i = 0; i < 1024; ++i) {
            const double t = i / 1024.0;
            const double y =
                std::sin(2 * std::numbers::pi * 50 * t) + 0.6 * std::sin(2 * std::numbers::pi * 120 * t);
            texte += QByteArray::number(t, 'g', 17) + ',' + QByteArray::number(y, 'g', 17) + '\n';
        }
        const QString nom = Chemin("signal.csv");
        Ecrit(nom, texte);
        return nom;
    }
    // The spectrum window in front, as a click on it brings it, drawn with nothing left to
    // rebuild.
    void AttendSpectre()
    {
        ASSERT_NE(FGrapheFFT, nullptr);
        cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FGrapheFFT->parentWidget()));
        QWidget* boite = FGrapheFFT->findChild<QWidget*>(QStringLiteral("PaintBoxFrequence"));
        ASSERT_TRUE(QTest::qWaitFor(
            [boite] {
                boite->repaint();
                return FGrapheFFT->GrapheFrequence->grapheOK && FGrapheFFT->GrapheFrequence->modif.vide() &&
                       !FGrapheFFT->majRaiesAfaire;
            },
            10000));
    }
    // The frequencies of the peak labels, in the order of the graph's annotations.
    static std::vector<double> Raies()
    {
        std::vector<double> raies;
        const TgrapheTav& G = *FGrapheFFT->GrapheFrequence;
        for (int i = 0; i < G.Dessins.Count(); ++i)
            if (G.Dessins[i]->Identification == identRaie)
                raies.push_back(std::round(G.Dessins[i]->x1));
        return raies;
    }

private:
    int raies_ = 0;
    bool montrees_ = false;
};

// The peaks labelled, the document opened by a program whose own setting is not to label them:
// the document shows them as it was saved showing them.
TEST_F(SpectreReouvert, PeakLabelsComeBackAsSaved)
{
    Ouvre(Signal());
    Commande("FourierBtn")->trigger();
    AttendSpectre();
    FGrapheFFT->findChild<QSpinBox*>(QStringLiteral("NbreHarmAffSpin"))->setValue(2);
    AttendSpectre();
    ASSERT_EQ(Raies(), (std::vector<double>{50, 120}));
    const QString fichier = Chemin("spectre.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);

    // The program ended, its user's settings then set as a new user's (no peak labelled), and
    // started again.
    cadre.reset();
    {
        TfichierIni ini(fichierIni);
        ini.WriteBool(QStringLiteral("FFT"), QStringLiteral("HarmAff"), false);
        ini.WriteInteger(QStringLiteral("FFT"), QStringLiteral("NbreHarmAff"), 0);
        ASSERT_TRUE(ini.UpdateFile());
    }
    RazDocument();
    Demarre();
    ASSERT_FALSE(afficheHarmoniques);
    Ouvre(fichier);
    AttendSpectre();
    EXPECT_EQ(FGrapheFFT->findChild<QSpinBox*>(QStringLiteral("NbreHarmAffSpin"))->value(), 2);
    EXPECT_EQ(Raies(), (std::vector<double>{50, 120}));
    auto* table = FGrapheFFT->findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_FALSE(modifDonnees);
    EnregistreSous(Chemin("copie.tw3"));
    EXPECT_EQ(Octets(Chemin("copie.tw3")), octets);
}

// A document whose spectrum holds a peak label twice (as an older save or a hand edit leaves it)
// shows its peaks and their table once reopened, and is saved as it was read, both labels kept.
TEST_F(SpectreReouvert, PeakLabelsReadAreSavedAsRead)
{
    Ouvre(Signal());
    Commande("FourierBtn")->trigger();
    AttendSpectre();
    FGrapheFFT->findChild<QSpinBox*>(QStringLiteral("NbreHarmAffSpin"))->setValue(2);
    AttendSpectre();
    ASSERT_EQ(Raies(), (std::vector<double>{50, 120}));
    const QString sauve = Chemin("spectre.tw3");
    EnregistreSous(sauve);
    // The last label's section written once more after itself.
    QList<QByteArray> lignes = Octets(sauve).split('\n');
    qsizetype tete = -1;
    for (qsizetype i = 0; i < lignes.size(); ++i)
        if (lignes[i].startsWith('&') && lignes[i].trimmed().endsWith(" DESSIN"))
            tete = i;
    ASSERT_GE(tete, 0);
    const qsizetype n = lignes[tete].mid(1, lignes[tete].indexOf(' ') - 1).toInt();
    const QList<QByteArray> section = lignes.mid(tete, n + 1);
    for (qsizetype k = 0; k < section.size(); ++k)
        lignes.insert(tete + n + 1 + k, section[k]);
    const QByteArray double_ = lignes.join('\n');
    const QString fichier = Chemin("double.tw3");
    Ecrit(fichier, double_);

    Redemarre();
    Ouvre(fichier);
    AttendSpectre();
    EXPECT_EQ(Raies(), (std::vector<double>{50, 120, 120}));
    auto* table = FGrapheFFT->findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    EnregistreSous(Chemin("copie.tw3"));
    EXPECT_EQ(Octets(Chemin("copie.tw3")), double_);
}

// A saved document opened and its spectrum looked at, by the button: Save writes the file's own
// bytes, native or XML, and Exit asks nothing. A setting the user then changes is the
// document's: Save keeps it, and the document reopened holds it.
TEST_F(SpectreReouvert, LookingAtTheSpectrumChangesNothingSaveWrites)
{
    const QString signal = Signal();
    for (const auto& [extension, filtre] :
         {std::pair{QStringLiteral(".tw3"), QStringLiteral("Tavinexo (*.tw3)")},
          std::pair{QStringLiteral(".txml"), QStringLiteral("Tavinexo XML (*.txml)")}}) {
        SCOPED_TRACE(extension.toStdString());
        Ouvre(signal);
        const QString fichier = Chemin(QStringLiteral("sans-spectre") + extension);
        EnregistreSous(fichier, filtre);
        const QByteArray octets = Octets(fichier);
        ASSERT_FALSE(octets.isEmpty());
        Redemarre();
        Ouvre(fichier);
        Commande("FourierBtn")->trigger();
        AttendSpectre();
        EXPECT_FALSE(modifDonnees);
        EXPECT_FALSE(cadre->ChangementsNonSauves());
        const QString regarde = Chemin(QStringLiteral("regarde") + extension);
        EnregistreSous(regarde, filtre);
        const QRegularExpression date(QStringLiteral("<Date>[^<]*</Date>"));
        EXPECT_EQ(QString::fromUtf8(Octets(regarde)).remove(date).toStdString(),
                  QString::fromUtf8(octets).remove(date).toStdString());

        // The peaks counted anew by the user.
        Redemarre();
        Ouvre(fichier);
        Commande("FourierBtn")->trigger();
        AttendSpectre();
        auto* raies = FGrapheFFT->findChild<QSpinBox*>(QStringLiteral("NbreHarmAffSpin"));
        const int choisies = raies->value() == 2 ? 3 : 2;
        raies->setValue(choisies);
        AttendSpectre();
        const QString change = Chemin(QStringLiteral("change") + extension);
        EnregistreSous(change, filtre);
        EXPECT_NE(Octets(change), octets);
        Redemarre();
        nbreHarmAff = choisies == 2 ? 3 : 2;
        Ouvre(change);
        AttendSpectre();
        EXPECT_EQ(FGrapheFFT->findChild<QSpinBox*>(QStringLiteral("NbreHarmAffSpin"))->value(), choisies);
        Redemarre();
    }
}

} // namespace
