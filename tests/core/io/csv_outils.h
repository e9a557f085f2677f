#pragma once
// Tables written by the tests into a temporary folder and imported into an emptied document,
// with a scripted user and a document view that keeps the expression lines.
#include "io/csv.h"
#include "io/tw3_fenetres.h"
#include "model/compile.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"

#include "../support/utilisateur_factice.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

inline constexpr double manqueCSV = std::numeric_limits<double>::quiet_NaN();

class ImportCSV : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    TutilisateurFactice utilisateur;
    TvueDocumentMemoire vue;

    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        InitialisationCompile();
        RazDocument();
        vuePrecedente_ = FixeVueDocument(&vue);
        erreurFichier.clear();
    }

    void TearDown() override
    {
        FixeVueDocument(vuePrecedente_);
        RazDocument();
        modeAcquisition = acqClavier;
    }

    QString Ecrit(const QByteArray& contenu, const QString& nom = QStringLiteral("table.csv"))
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenu);
        return chemin;
    }

    // Writes the table, imports it and checks that the file was left as it was.
    bool Importe(const QByteArray& contenu, bool nouveau = true, bool isPasco = false,
                 const TformatsDate& formats = TformatsDate())
    {
        const QString chemin = Ecrit(contenu);
        const bool lu = ImporteFichierCSV(chemin, nouveau, isPasco, formats);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), contenu) << "the importer wrote the user's file";
        return lu;
    }

    static QStringList Noms()
    {
        QStringList noms;
        for (int i = 0; i < NbreGrandeurs; ++i)
            noms << tabGrandeurs[i]->nom;
        return noms;
    }

    static Tgrandeur& Grandeur(const QString& nom)
    {
        const TcodeGrandeur g = IndexGrandeur(nom);
        EXPECT_NE(g, grandeurInconnue) << qPrintable(nom);
        return *tabGrandeurs[g == grandeurInconnue ? 0 : g];
    }

    // The values of a quantity on a page (the current page by default), NaN kept.
    static std::vector<double> Valeurs(const QString& nom, int page = 0)
    {
        const Tpage& p = *tabPages[page == 0 ? pageCourante : page];
        const TcodeGrandeur g = IndexGrandeur(nom);
        EXPECT_NE(g, grandeurInconnue) << qPrintable(nom);
        if (g == grandeurInconnue)
            return {};
        return std::vector<double>(p.ValeurVar[g].begin(), p.ValeurVar[g].begin() + p.nmes());
    }

private:
    TvueDocument* vuePrecedente_ = nullptr;
};

// Equal, NaN matching NaN.
inline ::testing::AssertionResult MemesValeurs(const std::vector<double>& obtenues, const std::vector<double>& attendues)
{
    if (obtenues.size() != attendues.size())
        return ::testing::AssertionFailure() << obtenues.size() << " values instead of " << attendues.size();
    for (std::size_t i = 0; i < obtenues.size(); ++i) {
        const bool egales = std::isnan(attendues[i]) ? std::isnan(obtenues[i])
                                                     : std::fabs(obtenues[i] - attendues[i]) <=
                                                           1E-9 * std::max(1.0, std::fabs(attendues[i]));
        if (!egales)
            return ::testing::AssertionFailure() << "row " << i << ": " << obtenues[i] << " instead of " << attendues[i];
    }
    return ::testing::AssertionSuccess();
}
