#pragma once
// The sound window on made-up devices, with its settings and working file in a folder of the
// test, a scripted user, and WAV files written by the test.
#include "../../core/support/utilisateur_factice.h"
#include "../quand_modal.h"
#include "audio_factice.h"
#include "controles_son.h"

#include "acquisition/WavMain.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"
#include "util/fft.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/inifile.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

class FenetreSon : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        InitialisationCompile();
        RazDocument();
        fichierIni = dossier.filePath(QStringLiteral("Tavinexo.ini"));
        repertoireTemp = dossier.filePath(QStringLiteral("temp")) + u'/';
        repertoireSon = dossier.path();
        QDir().mkpath(repertoireTemp);
        modifDonnees = false;
        modeAcquisition = acqClavier;
        locale = localeUtilisateur();
        setLocaleUtilisateur(QLocale::c());
    }
    void TearDown() override
    {
        delete WaveForm;
        RazDocument();
        modeAcquisition = acqClavier;
        fichierIni.clear();
        repertoireTemp.clear();
        repertoireSon.clear();
        setLocaleUtilisateur(locale);
    }

    TWaveForm* Cree()
    {
        auto* f = new TWaveForm;
        f->resize(1000, 600);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }

    // A sine of 441 Hz, half of full scale, n samples per channel; the right channel a quarter.
    QString Wav(const QString& nom, int n, bool stereo = false, std::uint32_t freq = 44100)
    {
        TvecteurSon son;
        son.freqAudio = freq;
        son.FNbrePoints = n;
        son.valeur.resize(std::size_t(n));
        son.valeurBis.resize(stereo ? std::size_t(n) : 0);
        for (int i = 0; i < n; ++i) {
            son.valeur[std::size_t(i)] = float(0.5 * std::sin(2 * M_PI * 441 * i / freq));
            if (stereo)
                son.valeurBis[std::size_t(i)] = 0.25f;
        }
        const QString chemin = dossier.filePath(nom);
        EXPECT_TRUE(son.ecrit(chemin, stereo, f16));
        return chemin;
    }

    // The user types `nom` in the next file dialog and accepts it.
    static void Choisit(const QString& nom, QStringList* filtres = nullptr)
    {
        QuandModal<QFileDialog>([=](QFileDialog* d) {
            if (filtres)
                *filtres = d->nameFilters();
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(nom);
            QMetaObject::invokeMethod(d, "accept");
        });
    }

    static void Clique(QAbstractButton* bouton) { QTest::mouseClick(bouton, Qt::LeftButton); }

    QLocale locale;
    QTemporaryDir dossier;
    TutilisateurFactice utilisateur;
    SystemeFactice systeme;
};
