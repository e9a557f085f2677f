#pragma once
// The spectrum window on a document built by the test: quantities t (s) and y (V), one page of a
// sampled signal, the window shown, and sound files in a folder of the test's own.
#include "analysis/graphfft.h"

#include "../graphwin/document_essai.h"

#include "graph/graphetav.h"
#include "model/compile_page.h"
#include "util/tavutil_messages.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

// t = i / 8000 and y = 0.5 + sin(2π·440t) + 0.3 sin(2π·880t) over n rows.
inline void Signal(Tpage& page, int n)
{
    constexpr double pi = std::numbers::pi;
    page.EcritNmes(n);
    for (int i = 0; i < n; ++i) {
        const double t = i / 8000.0;
        page.ValeurVar[0][static_cast<std::size_t>(i)] = t;
        page.ValeurVar[1][static_cast<std::size_t>(i)] =
            0.5 + std::sin(2 * pi * 440 * t) + 0.3 * std::sin(2 * pi * 880 * t);
    }
}

// A document of the variables `noms` (t first), with their `unites` when given, and one page of
// the signal over n rows, for tests that open the window through the main frame.
inline void DocumentSignal(std::initializer_list<const char*> noms, int n,
                           std::initializer_list<const char*> unites = {})
{
    const char* const* unite = unites.begin();
    for (const char* nom : noms) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, unite != unites.end() ? QString::fromLatin1(*unite++) : QString(), QString(), Variable);
        AjouteGrandeur(g);
    }
    MajListesGrandeurs();
    tabPages[1] = std::make_unique<Tpage>();
    NbrePages = 1;
    pageCourante = 1;
    Signal(*tabPages[1], n);
}

class FenetreFourier : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        ASSERT_TRUE(dossier.isValid());
        gardeTemp = repertoireTemp;
        repertoireTemp = dossier.path() + u'/';
        Grandeur("t", "s");
        Grandeur("y", "V");
        Pages(1, 16);
        Signal(*tabPages[1], 4096);
        Ouvre();
    }
    void TearDown() override
    {
        fenetre.reset();
        repertoireTemp = gardeTemp;
        DocumentEssai::TearDown();
    }
    void Ouvre()
    {
        fenetre = std::make_unique<TFGrapheFFT>();
        fenetre->majFichierEnCours = false;
        fenetre->resize(900, 600);
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    }
    // A page of n rows of t and of y = f(t), sampled at fe per second.
    static void Remplit(int n, double fe, const std::function<double(double)>& f)
    {
        Tpage& page = *tabPages[1];
        page.EcritNmes(n);
        for (int i = 0; i < n; ++i) {
            const double t = i / fe;
            page.ValeurVar[0][static_cast<std::size_t>(i)] = t;
            page.ValeurVar[1][static_cast<std::size_t>(i)] = f(t);
        }
        page.debutFFT = 0;
        page.finFFT = -1;
        page.PeriodeFFT = 0;
    }
    template <typename T> T* Enfant(const char* nom) const
    {
        return fenetre->findChild<T*>(QString::fromLatin1(nom));
    }
    QAction* Action(const char* nom) const { return Enfant<QAction>(nom); }
    QWidget* BoiteFrequence() const { return Enfant<QWidget>("PaintBoxFrequence"); }
    QWidget* BoiteTemps() const { return Enfant<QWidget>("PaintBoxTemps"); }
    // Waits for the paint that rebuilds the spectra.
    void AttendReconstruction()
    {
        fenetre->RepeintFrequence();
        QTRY_VERIFY(fenetre->GrapheFrequence->modif.vide() && fenetre->GrapheFrequence->courbes.Count() > 0);
    }
    // The time graph shown and drawn.
    void MontreTemps()
    {
        AttendReconstruction();
        if (!Action("TempsBtn")->isChecked())
            Action("TempsBtn")->trigger();
        BoiteTemps()->repaint();
        ASSERT_TRUE(fenetre->GrapheTemps->grapheOK);
    }

    QTemporaryDir dossier;
    QString gardeTemp;
    std::unique_ptr<TFGrapheFFT> fenetre;
};
