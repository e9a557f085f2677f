#pragma once
// A main frame made the way the program makes it, with its settings, temporary folder and
// desktop data in a folder of the test, and a scripted user that records every box.
#include "../../core/support/utilisateur_factice.h"
#include "../quand_modal.h"

#include "io/vuedocument.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "shell/tavmain_formats.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The document view of the windowed program, installed for the time of a test.
class VueProgrammeEssai {
public:
    VueProgrammeEssai() : avant_(FixeVueDocument(&vue)) {}
    ~VueProgrammeEssai() { FixeVueDocument(avant_); }
    VueProgrammeEssai(const VueProgrammeEssai&) = delete;
    VueProgrammeEssai& operator=(const VueProgrammeEssai&) = delete;

    TvueDocumentProgramme vue;

private:
    TvueDocument* avant_;
};

class Cadre : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        InitialisationCompile();
        RazDocument();
        fichierIni = dossier.filePath(QStringLiteral("Tavinexo.ini"));
        repertoireTemp = dossier.filePath(QStringLiteral("temp")) + u'/';
        qputenv("XDG_DATA_HOME", dossier.filePath(QStringLiteral("donnees")).toUtf8());
        listeAcquisition.Clear();
        recuperationAutorisee = true;
        modeAcquisition = acqClavier;
        LecteursParDefaut();
        // The print header typed in a dialog stays for the program's session, not for the next test.
        enteteAvant = nomUtilisateur;
    }
    void TearDown() override
    {
        // Every action that shows the wait cursor takes it away again, whatever way it ends.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "a wait cursor is left on the screen";
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        cadre.reset();
        // A document read leaves the line reader at its end.
        finFichier = false;
        LecteursParDefaut();
        for (int k = 0; k < static_cast<int>(TfenetreCadre::nombre); ++k)
            EnregistreFabriqueFenetre(static_cast<TfenetreCadre>(k), {});
        RazDocument();
        dispositionDocument = false;
        FixeFenetreGrandeurs(nullptr);
        nomUtilisateur = enteteAvant;
    }
    void Cree(const QStringList& arguments = {}) { cadre = std::make_unique<TFTavinexoMain>(arguments); }
    // The program's default settings, angles in radians, each new window maximised.
    static void ReglagesEssai()
    {
        ReglagesParDefaut();
        angleEnDegre = false;
        dispositionFenetres = 0;
    }
    // The frame shown at a size that holds its windows, and active as the user's window.
    void MontreActif()
    {
        cadre->resize(1200, 800);
        cadre->show();
        cadre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
    }

    QAction* Commande(const char* nom) const
    {
        auto* commande = cadre->findChild<QAction*>(QString::fromLatin1(nom));
        EXPECT_NE(commande, nullptr) << nom;
        return commande;
    }

    // A document of n pages of `lignes` rows, page 1 current.
    static void CreePages(int n, int lignes)
    {
        for (int p = 1; p <= n; ++p) {
            tabPages[p] = std::make_unique<Tpage>();
            tabPages[p]->Numero = static_cast<TCodePage>(p);
            tabPages[p]->Fnmes = lignes;
        }
        NbrePages = n;
        pageCourante = 1;
    }

    // The keys of these characters, each with its text, as a keyboard with them all sends them
    // (QTest::keyClicks knows the ASCII keys only).
    static void Frappe(QWidget* cible, const QString& texte)
    {
        for (const QChar c : texte)
            QTest::sendKeyEvent(QTest::Click, cible, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }

    static void QuandBoite(std::function<void(QMessageBox*)> action) { QuandModal<QMessageBox>(std::move(action)); }
    // The next save question answered No.
    static void NeSauvePas()
    {
        QuandBoite([](QMessageBox* boite) { boite->button(QMessageBox::No)->click(); });
    }

    QTemporaryDir dossier;
    TutilisateurFactice utilisateur;
    std::unique_ptr<TFTavinexoMain> cadre;

private:
    QString enteteAvant;
};
