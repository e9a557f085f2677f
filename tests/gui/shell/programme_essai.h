#pragma once
// The main frame made and wired as the program makes it at start (its readers and writers, the
// windows a document names, its dialogs), shown offscreen with its settings in a folder of the
// test, and driven through its menu commands and file dialogs.
#include "cadre_test.h"

#include "io/tw3_fenetres.h"
#include "io/txml_fenetres.h"
#include "reglages/options_reglages.h"
#include "shell/demarrage.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

class Programme : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        ReglagesEssai();
        repertoireData = dossier.path();
        EnregistreFenetresProgramme();
        Demarre();
    }
    void TearDown() override
    {
        cadre.reset();
        // The windows gone, their blocks leave the document formats.
        for (const QString& bloc : {blocFourier, blocStatistique, blocGrapheConst})
            EnregistreBlocFenetre(bloc, {});
        for (const QString& element : {elementFourier, elementGrapheP})
            EnregistreElementFenetre(element, {});
        ReglagesEssai();
        modifDonnees = false;
        NomFichierData.clear();
        Cadre::TearDown();
    }

    // The document as the windows show it, as the program has it.
    VueProgrammeEssai vue;

    // The frame made and wired as the program's start does it.
    void Demarre()
    {
        Cree();
        CableProgramme(*cadre);
        MontreActif();
    }
    // The program ended and started again, with no document.
    void Redemarre()
    {
        cadre.reset();
        // What the windows kept of the document (its expressions, its models) ends with the
        // program: a document made next holds none of it.
        RazDocument();
        vue.vue.Vide();
        modifDonnees = false;
        Demarre();
    }

    QString Chemin(const QString& nom) const { return dossier.filePath(nom); }
    static QByteArray Octets(const QString& nom)
    {
        QFile f(nom);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nom);
        return f.readAll();
    }
    static void Ecrit(const QString& nom, const QByteArray& contenu)
    {
        QFile f(nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(nom);
        f.write(contenu);
    }

    // The next file dialog gets `chemin` typed (with `filtre` chosen first when given) and OK;
    // an empty path cancels it.
    static void RepondDialogue(const QString& chemin, const QString& filtre = {})
    {
        QuandModal<QFileDialog>([=](QFileDialog* d) {
            if (chemin.isEmpty()) {
                d->reject();
                return;
            }
            if (!filtre.isEmpty())
                d->selectNameFilter(filtre);
            NommeFichier(d, chemin);
            QMetaObject::invokeMethod(d, "accept");
        });
    }
    // A click of the user: the press and the release come from the running event loop, as the
    // window system delivers them, so that what the click leaves to the loop runs as it does in
    // the program.
    static void Clique(QAbstractButton* bouton)
    {
        QEventLoop boucle;
        QTimer::singleShot(0, &boucle, [&] {
            QTest::mouseClick(bouton, Qt::LeftButton);
            boucle.quit();
        });
        boucle.exec();
    }
    // File > Open, the file typed in the dialog.
    void Ouvre(const QString& chemin)
    {
        RepondDialogue(chemin);
        Commande("FileOpenItem")->trigger();
    }
    // File > Save as, in the format of the filter.
    void EnregistreSous(const QString& chemin, const QString& filtre = QStringLiteral("Tavinexo (*.tw3)"))
    {
        RepondDialogue(chemin, filtre);
        Commande("FileSaveAsItem")->trigger();
    }
};
