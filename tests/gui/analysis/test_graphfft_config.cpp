// The spectrum window's settings go with the native and the XML documents and come back with them;
// a document opened and saved unchanged keeps its bytes.
#include "cadre_fourier.h"

#include "../shell/cadre_test.h"


#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_lecture.h"
#include "io/txml.h"
#include "io/txml_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/fft.h"

#include <QFile>

namespace {

// A file that can't be opened is recorded as a failure without stopping the test; the read then
// gives an empty array.
QByteArray Octets(const QString& nom)
{
    QFile f(nom);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Cuts from the first opening tag up to, but not including, the first closing tag, so text before
// or after the element can't affect a comparison of two documents.
QByteArray ElementFourier(const QByteArray& document)
{
    const auto debut = document.indexOf("<FOURIER>");
    const auto fin = document.indexOf("</FOURIER>");
    EXPECT_TRUE(debut >= 0 && fin > debut);
    return document.mid(debut, fin - debut);
}

class FourierDocument : public Cadre {
protected:
    // Read when the fixture is constructed, before a test body changes the global, so that
    // TearDown can put the same value back.
    int harmoniquesGardees = nbreHarmAff;
    void Document()
    {
        DocumentSignal({"t", "y", "z"}, 1024);
        OuvreFourierParLeCadre(cadre);
        ASSERT_NE(FGrapheFFT, nullptr);
    }
    void TearDown() override
    {
        // The frame is destroyed first, while the window's factory and its two document handlers
        // are still registered; empty ones then replace them, so nothing of this window stays
        // registered for the tests that follow.
        cadre.reset();
        EnregistreFabriqueFenetre(TfenetreCadre::fourier, {});
        EnregistreBlocFenetre(blocFourier, {});
        EnregistreElementFenetre(elementFourier, {});
        // These two settings are globals that outlive the window. Left at the 0.02 and 5 of Regle,
        // they would carry over into later tests.
        precisionFFT = 0.01;
        nbreHarmAff = harmoniquesGardees;
        Cadre::TearDown();
    }
    // What the user sets, then the window closed and the document forgotten.
    void Regle()
    {
        TFGrapheFFT& w = *FGrapheFFT;
        w.ListeY = {"y", "z"};
        w.ContinuInclus = true;
        w.ordonneeFFTgr = oReduite;
        precisionFFT = 0.02;
        nbreHarmAff = 5;
        // The annotation is built for the frequency graph, then handed over to its list by the
        // move; d is empty afterwards and must not be used.
        auto d = std::make_unique<Tdessin>(w.GrapheFrequence.get());
        d->Texte = QStringList{"pic"};
        d->x1 = 440;
        d->y1 = 0.5;
        w.GrapheFrequence->Dessins.Add(std::move(d));
    }
    void Verifie()
    {
        ASSERT_NE(FGrapheFFT, nullptr);
        lectureEnCours = false;
        TFGrapheFFT& w = *FGrapheFFT;
        EXPECT_EQ(w.ListeY, QStringList({"y", "z"}));
        EXPECT_TRUE(w.ContinuInclus);
        EXPECT_EQ(w.ordonneeFFTgr, oReduite);
        EXPECT_DOUBLE_EQ(precisionFFT, 0.02);
        EXPECT_EQ(nbreHarmAff, 5);
    }
};

TEST_F(FourierDocument, NativeDocumentRoundTripKeepsSettingsAnnotationsAndBytes)
{
    Document();
    Regle();
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("fourier.tw3");
    ASSERT_TRUE(EcritFichierTw3(nom));
    const QByteArray octets = Octets(nom);
    EXPECT_TRUE(octets.contains("0 FOURIER"));
    EXPECT_TRUE(octets.contains("&18 OPTIONS"));
    // The globals are set to values other than those saved. Without this, the 0.02 and 5 that
    // Verifie expects would still be in memory and would pass even if the reader ignored them.
    precisionFFT = 0.05;
    nbreHarmAff = 8;
    // Deleting the window also clears the global pointer, as the next check confirms. A window
    // found by Verifie after the reading was therefore created by the reading itself.
    delete FGrapheFFT;
    ASSERT_EQ(FGrapheFFT, nullptr);
    RazDocument();
    // The reader takes no argument: it gets the path through this global, which must be set before
    // the call.
    NomFichierData = nom;
    ASSERT_TRUE(LitFichierTw3());
    Verifie();
    ASSERT_EQ(FGrapheFFT->GrapheFrequence->Dessins.Count(), 1);
    EXPECT_EQ(FGrapheFFT->GrapheFrequence->Dessins[0]->Texte, QStringList{"pic"});
    const QString copie = dossier.filePath("copie.tw3");
    // Writing again what was just read compares the whole file, so a setting lost, reordered or
    // formatted differently in the round trip shows up even if Verifie doesn't look at it.
    ASSERT_TRUE(EcritFichierTw3(copie));
    EXPECT_EQ(Octets(copie), octets);
}

TEST_F(FourierDocument, XmlDocumentRoundTripKeepsSettingsAndBytes)
{
    Document();
    Regle();
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("fourier.txml");
    EcritDocumentXML(nom);
    const QByteArray octets = Octets(nom);
    EXPECT_TRUE(octets.contains("<FOURIER>"));
    precisionFFT = 0.05;
    delete FGrapheFFT;
    RazDocument();
    ASSERT_TRUE(LitDocumentXML(nom));
    Verifie();
    const QString copie = dossier.filePath("copie.txml");
    EcritDocumentXML(copie);
    // The document's source and date are the reader's; the window's element keeps its bytes.
    EXPECT_EQ(ElementFourier(Octets(copie)), ElementFourier(octets));
}

} // namespace
