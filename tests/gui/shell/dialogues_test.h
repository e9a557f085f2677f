#pragma once
// The main frame with its start-up dialogs, made the way the program makes them, on settings,
// program folder and user folder kept in a folder of the test.
#include "../../core/reglages/options_fixture.h"
#include "../quand_modal.h"

#include "model/compile_document.h"
#include "model/notification.h"
#include "shell/constante.h"
#include "shell/indicateurU.h"
#include "shell/optionsdlg.h"
#include "shell/tavmain.h"
#include "shell/tavmain_options.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class Dialogues : public ReglagesFixture {
protected:
    void SetUp() override
    {
        ReglagesFixture::SetUp();
        InitialisationCompile();
        RazDocument();
        documents_ = repertoireDocuments;
        repertoireDocuments = chemin("Documents/Tavinexo/");
        qputenv("XDG_DATA_HOME", chemin("donnees").toUtf8());
        // The temporary folder found at start is the user's alone, else the frame asks to change it.
        QFile::setPermissions(repertoireTemp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        cadre.reset();
        FixeFenetreGrandeurs(nullptr);
        FixeFenetreGrapheVariab(nullptr);
        FixeMajGridVariab = {};
        RazDocument();
        repertoireDocuments = documents_;
        ReglagesFixture::TearDown();
    }

    // The frame, then the options (which load the settings files), the indicators and the
    // constants, as at start.
    void CreeCadre()
    {
        cadre = std::make_unique<TFTavinexoMain>();
        new TOptionsDlg(cadre.get());
        new TindicateurDlg(cadre.get());
        new TConstanteUnivDlg(cadre.get());
        CableOptions(*cadre);
    }

    // Runs `action` as soon as `dialogue` is up as the modal window. Any other modal window that
    // stays up instead is a failure, and is closed so that the test ends.
    static void QuandModal(QWidget* dialogue, std::function<void()> action)
    {
        auto* attente = new QTimer(AttentesDuTest());
        auto essais = std::make_shared<int>(0);
        QObject::connect(attente, &QTimer::timeout, [attente, dialogue, action, essais] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != dialogue) {
                if (modal != nullptr && ++*essais > 400) {
                    ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
                    modal->close();
                }
                return;
            }
            attente->stop();
            attente->deleteLater();
            action();
        });
        attente->start(5);
    }

    // A control of a window by its name.
    template <class T = QWidget> static T* Controle(const QObject* fenetre, const char* nom)
    {
        auto* controle = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }
    // Clicks a button, also one on a page of the dialog not shown at the moment.
    static void Clic(const QObject* fenetre, const char* nom)
    {
        if (auto* bouton = Controle<QAbstractButton>(fenetre, nom))
            bouton->click();
    }

    std::unique_ptr<TFTavinexoMain> cadre;

private:
    QString documents_;
};
