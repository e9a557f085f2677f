/*
 * Edits the cards of a header through TFitsHeader and checks that the stream under it stays
 * consistent. The fixture puts a header and its data in a memory stream; the tests add, overwrite,
 * delete, swap, move, rename and clear cards, then look at the keyword order, the blanks after END
 * and the data. A header grows and shrinks by blocks of 36 cards, so the data move with it and
 * DataOffset has to follow. The auditing flag governs how strictly the core cards are guarded,
 * while END is guarded even when it is off.
 */
#include "fitsessai.h"

#include <gtest/gtest.h>

using namespace Lumevant;
using namespace fitsessai;

namespace {

// The cards are run together with no END and no padding, which is the form LineAdd takes along
// with their count.
QString Cartes(const QStringList& Lignes)
{
    QString texte;
    for (const QString& l : Lignes) {
        texte += Carte(l);
    }
    return texte;
}

// LineCount includes END, so END is the last keyword of the list.
QStringList MotsCles(TFitsHeader& Fits)
{
    QStringList motsCles;
    for (int i = 0; i < Fits.LineCount(); ++i) {
        motsCles << Fits.GetLinesKeyword(i);
    }
    return motsCles;
}

// One axis of 3000 samples of one byte matches the data that Lie appends. With these four cards in
// front, those a test adds begin at index 4.
const QStringList cCoeur = {Valeur("SIMPLE", "T"), Valeur("BITPIX", "8"), Valeur("NAXIS", "1"),
                            Valeur("NAXIS1", "3000")};

// A header followed by 3000 data bytes that must survive every edit.
class EnteteFits : public ::testing::Test {
protected:
    // Builds a new stream and joins it again, so a loop can call this for each case and none sees
    // the edits of the one before.
    void Lie(const QStringList& Lignes)
    {
        donnees = Motif(3000);
        flux = std::make_unique<TMemoryStream>(Octets(Entete(Lignes)) + donnees);
        fits = TFitsHeader::CreateJoin(flux.get());
    }

    // The data bytes, where the header says they begin.
    std::vector<std::uint8_t> Donnees() const
    {
        // The data come last in the stream and have no padding, so this should equal donnees; a
        // wrong DataOffset would show as a different length or content.
        const auto& o = flux->Bytes();
        return std::vector<std::uint8_t>(o.begin() + fits->DataOffset(), o.end());
    }

    // The card places after END.
    QString Reste() const
    {
        // Places are counted from byte 0, as the header is the first unit. LineCount includes END,
        // so the text starts right behind it.
        const auto* debut = reinterpret_cast<const char*>(flux->Bytes().data());
        return QString::fromLatin1(debut + fits->LineCount() * 80,
                                   (fits->LineCapacity() - fits->LineCount()) * 80);
    }

    std::vector<std::uint8_t> donnees;
    std::unique_ptr<TMemoryStream> flux;
    // Joined to the raw pointer of flux and declared after it, so at the end of a test it is
    // destroyed before the stream.
    std::unique_ptr<TFitsHeader> fits;
};

} // namespace

TEST_F(EnteteFits, AjoutsParBlocsEntiers)
{
    struct Cas {
        int ajout;
        int capacite;
    };
    // 29 free places after the 7 cards of the header.
    const Cas cas[] = {{29, 36}, {30, 72}, {39, 72}, {29 + 80, 144}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ajout);
        Lie(cCoeur + QStringList{Valeur("BSCALE", "1"), Valeur("BZERO", "0")});
        const std::int64_t taille = flux->Size();
        QStringList lignes;
        for (int i = 0; i < c.ajout; ++i) {
            lignes << "COMMENT " + QString::number(i);
        }
        // The index returned is that of the first new card, which takes the place END had; END
        // goes behind the last one.
        EXPECT_EQ(fits->LineAdd(c.ajout, Cartes(lignes)), 6);
        EXPECT_EQ(fits->LineCount(), 7 + c.ajout);
        EXPECT_EQ(fits->LineCapacity(), c.capacite);
        EXPECT_EQ(fits->DataOffset(), c.capacite * 80);
        // The stream grows by whole blocks: going from 36 to 72 places adds 36 * 80 = 2880 bytes,
        // and the data move by as much.
        EXPECT_EQ(flux->Size(), taille + (c.capacite - 36) * 80);
        EXPECT_EQ(Donnees(), donnees);
        EXPECT_EQ(Reste(), QString((c.capacite - fits->LineCount()) * 80, ' '));
        EXPECT_EQ(fits->GetLines(6 + c.ajout - 1), Carte(lignes.back()));
        EXPECT_EQ(fits->GetLinesKeyword(fits->LineCount() - 1), "END");
    }
}

TEST_F(EnteteFits, UneCarteDeTropAjouteUnBloc)
{
    QStringList lignes = cCoeur;
    while (lignes.size() < 35) {
        lignes << "HISTORY step " + QString::number(lignes.size());
    }
    Lie(lignes);
    // 35 cards and END fill the block, so there is no blank place left to take another card.
    ASSERT_EQ(fits->LineCount(), 36);
    fits->LineAdd(1, Carte("OBSERVER= 'Ana'"));
    EXPECT_EQ(flux->Size(), 2 * 2880 + 3000);
    EXPECT_EQ(fits->DataOffset(), 5760);
    EXPECT_EQ(Donnees(), donnees);
    // 37 of 72 places are now used, which leaves 35; the new card is at 35 and END at 36.
    EXPECT_EQ(Reste(), QString(35 * 80, ' '));
    EXPECT_EQ(fits->GetLines(35), Carte("OBSERVER= 'Ana'"));
}

TEST_F(EnteteFits, SuppressionsRendentLesBlocsLibres)
{
    QStringList lignes = cCoeur;
    while (lignes.size() < 140) {
        lignes << "HISTORY step " + QString::number(lignes.size());
    }
    // 140 cards and END make 141, which need four blocks of 36, or 144 places.
    Lie(lignes);
    ASSERT_EQ(fits->LineCapacity(), 144);

    fits->LineDelete(4, 100); // 41 cards left: two blocks
    EXPECT_EQ(fits->LineCount(), 41);
    EXPECT_EQ(fits->LineCapacity(), 72);
    EXPECT_EQ(flux->Size(), 2 * 2880 + 3000);
    EXPECT_EQ(Donnees(), donnees);
    EXPECT_EQ(Reste(), QString(31 * 80, ' '));
    // The filler cards are numbered by their own index and 4 to 103 are gone, so step 104 has come
    // down to place 4.
    EXPECT_EQ(fits->GetLines(4), Carte("HISTORY step 104"));

    fits->LineDelete(4, 36); // a header never shrinks below one block
    EXPECT_EQ(MotsCles(*fits), QStringList({"SIMPLE", "BITPIX", "NAXIS", "NAXIS1", "END"}));
    EXPECT_EQ(fits->LineCapacity(), 36);
    EXPECT_EQ(Donnees(), donnees);
    // Again 31 blanks, now as 36 - 5 where it was 72 - 41 before.
    EXPECT_EQ(Reste(), QString(31 * 80, ' '));
}

TEST_F(EnteteFits, EditionsRefuseesLaissentLeFluxIntact)
{
    // 0 SIMPLE, 1 BITPIX, 2 NAXIS, 3 NAXIS1, 4 BSCALE, 5 BZERO, 6 COMMENT, 7 CRVAL1, 8 END
    const QStringList lignes =
        cCoeur + QStringList{Valeur("BSCALE", "1"), Valeur("BZERO", "0"), "COMMENT a", Valeur("CRVAL1", "5")};
    const QString coeur = QStringLiteral("Access error to the core");
    struct Cas {
        const char* nom;
        bool audit;
        std::function<void(TFitsHeader&)> edition;
        int code;
        QString message;
    };
    // Rows with auditing off show what is refused even then: touching END, bad indexes, lower case
    // keywords in a card. A whole card must come with its keyword in upper case, but
    // SetLinesKeyword converts its argument, so naxis5 is reported as NAXIS5. <Comment > shows the
    // keyword field at its full width of 8. Of the 9 cards END is number 8, so 9 is the first
    // index outside. An empty message means that only the code is compared.
    const Cas cas[] = {
        {"entre SIMPLE et BITPIX", true, [](TFitsHeader& f) { f.LineInsert(1, 1, Carte("COMMENT x")); }, 3203,
         Message("EFitsHduCoreException", coeur + ": break keywords", 3203)},
        {"avant la premiere carte", true, [](TFitsHeader& f) { f.LineInsert(0, 1, Carte("COMMENT x")); },
         3204, Message("EFitsHduCoreException", coeur, 3204)},
        {"nouvelle carte du coeur", true,
         [](TFitsHeader& f) { f.LineInsert(6, 1, Carte(Valeur("BZERO", "2"))); }, 3202,
         Message("EFitsHduCoreException", coeur + ": input keyword <BZERO>", 3202)},
        {"mot-cle en minuscules", false, [](TFitsHeader& f) { f.LineInsert(6, 1, Carte("Comment x")); }, 3201,
         Message("EFitsHeaderException", "Invalid keyword <Comment >", 3201)},
        {"insertion apres END", true, [](TFitsHeader& f) { f.LineInsert(9, 1, Carte("COMMENT x")); }, 3200,
         Message("EFitsHeaderException", "Index 9 out of bounds", 3200)},
        {"BSCALE recouvert", true, [](TFitsHeader& f) { f.LineWrite(4, 1, Carte("COMMENT x")); }, 3217,
         Message("EFitsHduCoreException", coeur + ": input keyword <BSCALE>", 3217)},
        {"premiere carte recouverte", true, [](TFitsHeader& f) { f.LineWrite(0, 1, Carte("COMMENT x")); },
         3218, Message("EFitsHduCoreException", coeur, 3218)},
        {"NAXIS et NAXIS1 recouverts", true, [](TFitsHeader& f) { f.LineWrite(2, 1, Carte("COMMENT x")); },
         3219, Message("EFitsHduCoreException", coeur + ": break keywords", 3219)},
        {"END recouvert", false, [](TFitsHeader& f) { f.LineWrite(8, 1, Carte("COMMENT x")); }, 3215,
         Message("EFitsHeaderException", "Invalid input parameters", 3215)},
        {"ecriture en minuscules", false, [](TFitsHeader& f) { f.LineWrite(6, 1, Carte("comment")); }, 3216,
         ""},
        {"BSCALE supprime", true, [](TFitsHeader& f) { f.LineDelete(4, 1); }, 3207, ""},
        {"END supprime", false, [](TFitsHeader& f) { f.LineDelete(8, 1); }, 3206, ""},
        {"aucune carte supprimee", false, [](TFitsHeader& f) { f.LineDelete(6, 0); }, 3206, ""},
        {"suppression hors liste", false, [](TFitsHeader& f) { f.LineDelete(9, 1); }, 3205, ""},
        {"NAXIS1 echange", true, [](TFitsHeader& f) { f.LineExchange(3, 6); }, 3209, ""},
        {"END echange", false, [](TFitsHeader& f) { f.LineExchange(6, 8); }, 3208,
         Message("EFitsHeaderException", "Incorrect indexes (6, 8)", 3208)},
        {"SIMPLE deplace", true, [](TFitsHeader& f) { f.LineMove(0, 6); }, 3211, ""},
        {"deplacement sur END", false, [](TFitsHeader& f) { f.LineMove(6, 8); }, 3210, ""},
        {"lecture hors liste", false, [](TFitsHeader& f) { f.GetLines(9); }, 3212, ""},
        {"lecture au-dela de END", false,
         [](TFitsHeader& f) {
             // Two cards from index 8 would run past END, the last one.
             QString l;
             f.LineRead(8, 2, l);
         },
         3213, ""},
        {"mot-cle hors liste", false, [](TFitsHeader& f) { f.GetLinesKeyword(9); }, 3220, ""},
        {"mot-cle de END", false, [](TFitsHeader& f) { f.SetLinesKeyword(8, "X"); }, 3221, ""},
        {"mot-cle de SIMPLE", true, [](TFitsHeader& f) { f.SetLinesKeyword(0, "X"); }, 3223, ""},
        {"mot-cle de BSCALE", true, [](TFitsHeader& f) { f.SetLinesKeyword(4, "X"); }, 3222,
         Message("EFitsHduCoreException", coeur + ": input keyword <BSCALE>", 3222)},
        {"mot-cle NAXIS5", true, [](TFitsHeader& f) { f.SetLinesKeyword(6, "naxis5"); }, 3222,
         Message("EFitsHduCoreException", coeur + ": input keyword <NAXIS5>", 3222)},
        // A second END would cut the header short, auditing or not.
        {"END insere", false, [](TFitsHeader& f) { f.LineInsert(6, 1, Carte("END")); }, 3202,
         Message("EFitsHduCoreException", coeur + ": input keyword <END>", 3202)},
        {"END ecrit", false, [](TFitsHeader& f) { f.LineWrite(6, 1, Carte("END")); }, 3217, ""},
        {"END en mot-cle", false, [](TFitsHeader& f) { f.SetLinesKeyword(6, "end"); }, 3222, ""},
        // CRVAL1 may not be deleted, and that is known before any card moves.
        {"effacement avec CRVAL1", true, [](TFitsHeader& f) { f.LineClear(); }, 3207, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Lie(lignes);
        fits->SetHduCoreAuditing(c.audit);
        const auto avant = flux->Bytes();
        const auto echec = Echec([&] { c.edition(*fits); });
        EXPECT_EQ(echec.first, c.code);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(echec.second, c.message);
        }
        // A refusal has to come before the first byte changes, otherwise a half done edit would
        // show here.
        EXPECT_EQ(flux->Bytes(), avant);
        EXPECT_EQ(MotsCles(*fits), QStringList({"SIMPLE", "BITPIX", "NAXIS", "NAXIS1", "BSCALE", "BZERO",
                                                "COMMENT", "CRVAL1", "END"}));
        // A failed edit must leave the flag as the case set it.
        EXPECT_EQ(fits->HduCoreAuditing(), c.audit);
    }
}

TEST_F(EnteteFits, EchangesDeplacementsEtMotsCles)
{
    Lie(cCoeur + QStringList{Valeur("BSCALE", "2"), "COMMENT a", "HISTORY b", "COMMENT c"});
    fits->LineExchange(4, 5); // BSCALE may change places while auditing is on
    // After the swap the cards from 4 on are COMMENT a, BSCALE, HISTORY b, COMMENT c. A move is no
    // swap: COMMENT c goes to 4 and the three others each shift down one place.
    fits->LineMove(7, 4);
    EXPECT_EQ(MotsCles(*fits), QStringList({"SIMPLE", "BITPIX", "NAXIS", "NAXIS1", "COMMENT", "COMMENT",
                                            "BSCALE", "HISTORY", "END"}));
    EXPECT_EQ(fits->GetLines(4), Carte("COMMENT c"));
    EXPECT_EQ(fits->GetLines(5), Carte("COMMENT a"));
    EXPECT_EQ(fits->GetLines(6), Carte(Valeur("BSCALE", "2")));
    // In the other direction the three cards shift back up and COMMENT c ends at index 7 itself,
    // not in front of the card that stood there.
    fits->LineMove(4, 7);
    EXPECT_EQ(fits->GetLines(7), Carte("COMMENT c"));
    EXPECT_EQ(fits->GetLines(4), Carte("COMMENT a"));

    // The name is put in upper case and padded over the 8 places of HISTORY and its blank; the
    // text behind them stays.
    fits->SetLinesKeyword(6, "obs");
    EXPECT_EQ(fits->GetLines(6), Carte("OBS     b"));
    // The name is trimmed and matched without regard to case. The search begins at the given
    // index, so from 5 the COMMENT at 4 is passed over. A start outside 0 to 8 gives -1, not an
    // exception.
    EXPECT_EQ(fits->LineIndexOf(" obs ", 0), 6);
    EXPECT_EQ(fits->LineIndexOf("COMMENT", 5), 7);
    EXPECT_EQ(fits->LineIndexOf("END", 0), 8);
    EXPECT_EQ(fits->LineIndexOf("SIMPLE", -1), -1);
    EXPECT_EQ(fits->LineIndexOf("SIMPLE", 9), -1);

    const auto avant = flux->Bytes();
    // Inserting no cards does nothing, even at index 3 between NAXIS and NAXIS1, while auditing is
    // on.
    fits->LineInsert(3, 0, "");
    EXPECT_EQ(flux->Bytes(), avant);
    EXPECT_EQ(fits->GetLines(8), Carte("END"));
    // The text stops with END: 9 cards of 80 characters, without the blanks that fill the block.
    EXPECT_EQ(fits->HduText(), QString::fromLatin1(reinterpret_cast<const char*>(avant.data()), 9 * 80));
}

TEST_F(EnteteFits, EffacementGardeLeCoeur)
{
    Lie(cCoeur + QStringList{"COMMENT a", Valeur("BSCALE", "2"), "HISTORY b"});
    // COMMENT and HISTORY go and BSCALE closes up to place 4; the 6 cards left make 36 - 6 = 30
    // blanks.
    fits->LineClear();
    EXPECT_EQ(MotsCles(*fits), QStringList({"SIMPLE", "BITPIX", "NAXIS", "NAXIS1", "BSCALE", "END"}));
    EXPECT_EQ(fits->GetLines(4), Carte(Valeur("BSCALE", "2")));
    EXPECT_EQ(Reste(), QString(30 * 80, ' '));
    EXPECT_TRUE(fits->HduCoreAuditing());

    const auto avant = flux->Bytes();
    // With nothing left to remove, a second call changes no byte and does not throw, whereas
    // LineDelete refuses a count of 0 with 3206.
    fits->LineClear();
    EXPECT_EQ(flux->Bytes(), avant);

    // Without auditing the spectrum keywords go too.
    Lie(cCoeur + QStringList{Valeur("CRVAL1", "5"), Valeur("BZERO", "1")});
    // With auditing on, the CRVAL1 card would make LineClear fail with 3207. With it off that card
    // is removed, but BZERO stays with the core cards.
    fits->SetHduCoreAuditing(false);
    fits->LineClear();
    EXPECT_EQ(MotsCles(*fits), QStringList({"SIMPLE", "BITPIX", "NAXIS", "NAXIS1", "BZERO", "END"}));
    EXPECT_FALSE(fits->HduCoreAuditing());
    EXPECT_EQ(Donnees(), donnees);
}
