/*
 * Applies the choices of the axes dialog to a settings carrier that the caller owns.
 * ListeCoordonnees builds the names offered, PrepareOnglets checks the slots against that list and
 * packs the complete ones, and the caller hands the count and the shared abscissa flag it returns
 * to the functions that add, remove or change curves. ValideOnglets comes last, since it empties
 * the spare slots and renumbers the worlds. Nothing is kept here between calls, but the global
 * tables of quantities, parameters and pages are read each time.
 */
#include "shell/coordonnees_regles.h"

#include "model/compile_document.h"
#include "model/compile_modele.h"
#include "model/compile_parseur.h"

#include <algorithm>
#include <array>

namespace {

QString Nom(const Tgrandeur* g)
{
    return g != nullptr ? g->nom : QString();
}

// A quantity the new curve of AjouteCourbe may plot.
bool OrdonneePossible(const Tgrandeur* g, bool listeConst)
{
    if (g == nullptr)
        return false;
    if (g->genreG == Variable)
        return true;
    return listeConst && (g->genreG == Constante || g->genreG == ParamNormal);
}

// False as soon as one name stands for no quantity, so an emptied ordinate never lends its world
// to another curve.
bool MemeDimension(const QString& a, const QString& b)
{
    const Tgrandeur* ga = GrandeurCoordonnee(a);
    const Tgrandeur* gb = GrandeurCoordonnee(b);
    return ga != nullptr && gb != nullptr && ga->UniteEgale(*gb);
}

// Copies curve slot i of source into slot j of t, every setting of it.
void CopieCourbe(const TdonneesTransfert& source, int i, TdonneesTransfert& t, int j)
{
    // A per-curve setting added to the carrier must be copied here too, or it would stay behind
    // when PrepareOnglets moves its curve to another slot.
    t.Trace[j] = source.Trace[i];
    t.Ligne[j] = source.Ligne[i];
    t.nomX[j] = source.nomX[i];
    t.nomY[j] = source.nomY[i];
    t.iMonde[j] = source.iMonde[i];
    t.Couleur[j] = source.Couleur[i];
    t.Style[j] = source.Style[i];
    t.Motif[j] = source.Motif[i];
    t.couleurPoint[j] = source.couleurPoint[i];
    t.codeCouleur[j] = source.codeCouleur[i];
}

void AjouteLigne(QStringList& lignes, const QString& nom, const QString& expression)
{
    lignes << nom + QLatin1Char('=') + expression;
}

QString Diff(const QString& quantite, const QString& temps)
{
    return QStringLiteral("Diff(") + quantite + QLatin1Char(',') + temps + QLatin1Char(')');
}

QString Norme(const QString& a, const QString& b)
{
    return QStringLiteral("sqrt(") + a + QStringLiteral("^2+") + b + QStringLiteral("^2)");
}

} // namespace

// ---- The quantities offered

TstrListe ListeCoordonnees(bool listeConst)
{
    TstrListe liste;
    // Table entries that are null are passed over, so the list can be shorter than the counts
    // suggest.
    const auto ajoute = [&liste](const TtableauIndex& index, int nombre, const QString& prefixe) {
        for (int k = 0; k < nombre; ++k)
            if (const Tgrandeur* g = tabGrandeurs[index[static_cast<std::size_t>(k)]])
                liste << prefixe + g->nom;
    };
    // With variables t and x and one constant m, the list is t, x, the separator, Cte:m.
    if (!listeConst) {
        ajoute(indexVariab, NbreVariab, QString());
        if (NbreConst + NbreConstGlb > 0) {
            liste << separateurListe;
            ajoute(indexConst, NbreConst, prefixeCte);
            ajoute(indexConstGlb, NbreConstGlb, prefixeCte);
        }
        return liste;
    }
    ajoute(indexConst, NbreConst, QString());
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        if (const Tgrandeur* p = tabParametres[ParamNormal][k])
            liste << p->nom;
    if (NbreConstGlb > 0) {
        liste << separateurListe;
        ajoute(indexConstGlb, NbreConstGlb, prefixeCte);
    }
    liste << separateurListe;
    for (int k = 0; k < NbreVariab; ++k) {
        // Index 0 is the first quantity of the table, which this list leaves out.
        const TcodeGrandeur index = indexVariab[static_cast<std::size_t>(k)];
        if (index >= 1)
            if (const Tgrandeur* g = tabGrandeurs[index])
                liste << g->nom;
    }
    return liste;
}

int ChoixEntreeListe(const TstrListe& liste, int position)
{
    // A position outside the list comes back unchanged, so -1 for no selection stays -1.
    if (position < 0 || position >= liste.size())
        return position;
    // In the list t, x, separator, Cte:m, position 2 becomes 1, that is x.
    while (position > 0 && liste[position] == separateurListe)
        --position;
    return position;
}

QString NomEntreeListe(const TstrListe& liste, int position)
{
    if (liste.isEmpty())
        return QString();
    // The clamp comes first because ChoixEntreeListe lets a position outside the list through:
    // position 9 in a list of four becomes 3.
    position = ChoixEntreeListe(liste, std::clamp(position, 0, static_cast<int>(liste.size()) - 1));
    return SansPrefixeCte(liste[position]);
}

Tgrandeur* GrandeurCoordonnee(const QString& nom)
{
    if (nom.isEmpty())
        return nullptr;
    return tabGrandeurs[IndexNom(SansPrefixeCte(nom))];
}

// ---- Curve slots and tabs

TongletsCoordonnees PrepareOnglets(TdonneesTransfert& t, const TstrListe& liste)
{
    TongletsCoordonnees r;
    // One element more than the slots, so that the slot number indexes it directly; element 0 is
    // unused.
    std::array<bool, maxOrdonnee + 1> complet{};
    const int dernier = static_cast<int>(liste.size()) - 1;
    for (int i = 1; i <= maxOrdonnee; ++i) {
        int X = t.nomX[i].isEmpty() ? -1 : liste.MyIndexOf(t.nomX[i]);
        int Y = t.nomY[i].isEmpty() ? -1 : liste.MyIndexOf(t.nomY[i]);
        if (X < 0) {
            if (i == 1 && dernier >= 0) {
                // From here on X and Y serve only by their sign: 0, like the 1 given to Y below,
                // just means that the name is now good.
                t.nomX[1] = NomEntreeListe(liste, 0);
                X = 0;
            } else {
                t.nomX[i].clear();
            }
        }
        if (Y < 0) {
            if (i == 1 && dernier >= 0) {
                // When the list has a single entry, position 1 falls back on it and both axes get
                // the same name.
                t.nomY[1] = NomEntreeListe(liste, 1);
                Y = 1;
            } else {
                t.nomY[i].clear();
            }
        }
        // Once a slot has another abscissa this stays false, and later slots with an ordinate
        // alone remain incomplete. An empty abscissa does not break the sharing.
        r.memeX = r.memeX && (t.nomX[i] == t.nomX[1] || t.nomX[i].isEmpty());
        if (Y >= 0 && X < 0 && r.memeX) {
            t.nomX[i] = t.nomX[1];
            X = 0;
        }
        complet[static_cast<std::size_t>(i)] = X >= 0 && Y >= 0;
    }
    // A tab stands for the slot of its rank: a slot left incomplete before complete ones goes
    // after them.
    const TdonneesTransfert source = t;
    int j = 1;
    // The first pass places the complete slots, the second the others, and j runs on across both.
    // If slots 1, 3 and 4 are complete, the new order is 1, 3, 4, 2, 5, 6. Reading from the copy
    // matters, since slot 2 of t is overwritten before its own turn comes.
    for (int passe = 0; passe < 2; ++passe)
        for (int i = 1; i <= maxOrdonnee; ++i)
            if (complet[static_cast<std::size_t>(i)] == (passe == 0))
                CopieCourbe(source, i, t, j++);
    // The flags still follow the old slot numbers; only their count is meaningful now.
    for (int i = 1; i <= maxOrdonnee; ++i)
        if (complet[static_cast<std::size_t>(i)])
            ++r.nombre;
    return r;
}

int AjouteCourbe(TdonneesTransfert& t, const TstrListe& liste, int nombre, bool memeX, bool listeConst)
{
    // With all six slots taken, n stays at 6 and that slot is filled again.
    const int n = std::clamp(nombre + 1, 1, maxOrdonnee);
    if (liste.MyIndexOf(t.nomX[n]) < 0 || t.nomX[n].isEmpty() || memeX)
        t.nomX[n] = t.nomX[1];

    QString ordonnee;
    bool trouve = false;
    for (const QString& entree : liste) {
        if (entree == separateurListe)
            continue;
        // The slots hold names without prefix, so the prefix goes before the comparison; otherwise
        // a constant already plotted would look free.
        const QString nom = SansPrefixeCte(entree);
        if (!OrdonneePossible(GrandeurCoordonnee(nom), listeConst))
            continue;
        bool libre = true;
        // If curve 1 plots x against t and the list is t, x, y, then t and x are both taken and y
        // is chosen.
        for (int j = 1; j < n && libre; ++j)
            libre = nom != t.nomX[j] && nom != t.nomY[j];
        if (libre) {
            ordonnee = nom;
            trouve = true;
            break;
        }
    }
    t.nomY[n] = trouve ? ordonnee : NomEntreeListe(liste, 1);

    // Sharing a world puts quantities of one dimension on one scale, so it is tried before any
    // unused axis.
    for (int j = 1; j < n; ++j) {
        if (MemeDimension(t.nomY[j], t.nomY[n])) {
            t.iMonde[n] = t.iMonde[j];
            return n;
        }
    }
    const auto utilise = [&t, n](TindiceMonde monde) {
        for (int j = 1; j < n; ++j)
            if (t.iMonde[j] == monde)
                return true;
        return false;
    };
    // With world 1 in use the curve gets 2; with 1 and 2 in use it gets 3. Several curves may hold
    // 3 for a while: ValideOnglets gives them separate worlds.
    t.iMonde[n] = !utilise(mondeY) ? mondeY : !utilise(mondeY + 1) ? mondeY + 1 : mondeY + 2;
    return n;
}

void SupprimeCourbe(TdonneesTransfert& t, int i, int nombre)
{
    // Removing curve 2 of 4 copies slot 3 to 2 and 4 to 3; removing the last one moves nothing.
    // The count is passed by value, so the caller has to lower its own.
    for (int j = std::max(i, 1); j < std::min(nombre, maxOrdonnee); ++j) {
        t.nomY[j] = t.nomY[j + 1];
        t.nomX[j] = t.nomX[j + 1];
        t.iMonde[j] = t.iMonde[j + 1];
        t.Trace[j] = t.Trace[j + 1];
    }
}

void ChoisitAbscisse(TdonneesTransfert& t, int n, const QString& nom, int nombre, bool memeX)
{
    // With a shared abscissa n plays no part: all tabbed slots are written, which keeps memeX
    // true.
    if (!memeX) {
        t.nomX[n] = nom;
        return;
    }
    for (int j = 1; j <= std::min(nombre, maxOrdonnee); ++j)
        t.nomX[j] = nom;
}

bool ChoisitOrdonnee(TdonneesTransfert& t, int n, const QString& nom, int nombre)
{
    // Stored as given, while AjouteCourbe compares names without prefix: nom should come without
    // "Cte:".
    t.nomY[n] = nom;
    for (int j = 1; j <= std::min(nombre, maxOrdonnee); ++j) {
        if (j != n && MemeDimension(t.nomY[j], nom)) {
            t.iMonde[n] = t.iMonde[j];
            return true;
        }
    }
    // The curve keeps the world it had.
    return false;
}

void AligneAbscisses(TdonneesTransfert& t)
{
    // Slots past the tabs are written as well; ValideOnglets empties them later.
    for (int j = 2; j <= maxOrdonnee; ++j)
        t.nomX[j] = t.nomX[1];
}

void ValideOnglets(TdonneesTransfert& t, int nombre)
{
    for (int i = nombre + 1; i <= maxOrdonnee; ++i) {
        t.nomX[i].clear();
        t.nomY[i].clear();
    }
    // The logic analyser leaves before the renumbering below, which would undo its one world per
    // curve. With superposed pages the worlds stay as they were.
    if (t.optionGr.contient(OgAnalyseurLogique)) {
        if (!t.SuperposePage) {
            for (int i = 1; i <= maxOrdonnee; ++i)
                t.iMonde[i] = i;
            t.optionGr.fixe(OgMemeZero, false);
        }
        return;
    }
    // Only the world number changes: the curve then follows the scale settings of the left axis,
    // not those it had on the right.
    if (nombre == 1 && t.iMonde[1] == mondeY + 1)
        t.iMonde[1] = mondeY;
    // The hidden worlds are numbered again in curve order; each keeps the scale of its curve.
    const TdonneesTransfert avant = t;
    // Curves on worlds 1, 5, 3, 3 end on 1, 3, 4, 5. World 3 takes the scale of 5, and worlds 4
    // and 5 both take that of the old 3, which is why it is read from the copy: in t it has
    // already been overwritten.
    TindiceMonde suivant = mondeY + 2;
    for (int i = 1; i <= maxOrdonnee; ++i) {
        const TindiceMonde ancien = avant.iMonde[i];
        // Curves on the two visible axes are left alone, and the bound on suivant keeps the scale
        // arrays from being indexed past the last world.
        if (ancien < mondeY + 2 || ancien > maxMonde || suivant > maxMonde)
            continue;
        const auto a = static_cast<std::size_t>(ancien);
        const auto b = static_cast<std::size_t>(suivant);
        t.Grad[b] = avant.Grad[a];
        t.Zero[b] = avant.Zero[a];
        t.MinidB[b] = avant.MinidB[a];
        t.AxeInverse[b] = avant.AxeInverse[a];
        t.iMonde[i] = suivant++;
    }
}

// ---- Plot modes of the current curve

bool VecteursPermis(const Tgrandeur* x, const Tgrandeur* y, bool listeConst)
{
    // LignesVecteurs derives with respect to this quantity, so it cannot serve as a position.
    const Tgrandeur* premiere = tabGrandeurs[0];
    return !listeConst && x != nullptr && y != nullptr && x != premiere && y != premiere && x->genreG == Variable &&
           y->genreG == Variable;
}

bool VitesseCalculee(const QString& nomX, const QString& nomY)
{
    return IndexVitesse(nomX) != grandeurInconnue && IndexVitesse(nomY) != grandeurInconnue;
}

bool AccelerationCalculee(const QString& nomX, const QString& nomY)
{
    return IndexAcceleration(nomX) != grandeurInconnue && IndexAcceleration(nomY) != grandeurInconnue;
}

void TraceDefautCourbe(TdonneesTransfert& t, int n, int nmes)
{
    // Modes already chosen are respected; only an empty set is filled.
    if (!t.Trace[n].vide())
        return;
    if (modeAcquisition == acqSimulation) {
        t.Trace[n] = {trLigne};
        return;
    }
    switch (traceDefaut) {
    case 1:
        // A page of 256 rows still gets points, one of 257 a line.
        t.Trace[n] = nmes <= maxLignesPoints ? TsetTrace{trPoint} : TsetTrace{trLigne};
        break;
    case 2:
        t.Trace[n] = {trLigne, trPoint};
        // Set whatever nmes is; LigneAccessible is what turns smoothing into segments beyond its
        // limit.
        t.Ligne[n] = LiSpline;
        break;
    default:
        t.Trace[n] = {trLigne};
        break;
    }
}

bool LigneInterdite(Tligne ligne, bool modelePermis, int nmes)
{
    // Smoothing is still allowed at exactly 512 rows.
    return (ligne == LiModele && !modelePermis) || (ligne == LiSpline && nmes > maxLignesLissage);
}

Tligne LigneAccessible(Tligne ligne, bool modelePermis, int nmes)
{
    return LigneInterdite(ligne, modelePermis, nmes) ? LiDroite : ligne;
}

void MotifSelonIncertitude(TdonneesTransfert& t, int n, const Tgrandeur* y)
{
    // A null ordinate counts as having no uncertainty. In the other branch only the uncertainty
    // marker is replaced, so any other marker chosen for the curve survives.
    if (avecEllipse && y != nullptr && IncertDefinie(*y))
        t.Motif[n] = mIncert;
    else if (t.Motif[n] == mIncert)
        t.Motif[n] = static_cast<Tmotif>(n);
}

void ChoisitOngletOptions(TdonneesTransfert& t, int n, TongletOptions onglet)
{
    if (onglet != TongletOptions::optique)
        t.Trace[n].fixe(trIntensite, false);
    if (onglet != TongletOptions::mecanique) {
        t.Trace[n].fixe(trVitesse, false);
        t.Trace[n].fixe(trAcceleration, false);
    }
    if (onglet != TongletOptions::astronomie) {
        // These flags belong to worlds, not to curve n: other curves on the same axes are turned
        // back as well.
        t.AxeInverse[mondeX] = false;
        const TindiceMonde w = t.iMonde[n];
        // The world number becomes an array index, hence the range check.
        if (w >= mondeY && w <= maxMonde)
            t.AxeInverse[static_cast<std::size_t>(w)] = false;
    }
}

QStringList LignesVecteurs(const QString& nomX, const QString& nomY, bool acceleration)
{
    QStringList lignes;
    const QString temps = Nom(tabGrandeurs[0]);
    // The magnitude takes what follows the first letter of the abscissa: x1 gives v1, and x gives
    // plain v.
    const QString suffixe = nomX.mid(1);
    const std::array<QString, 2> positions{nomX, nomY};
    // The components of one vector: the quantity that exists for each position, else the line
    // that derives it from `sources`; the magnitude when both are new.
    const auto composantes = [&](QChar lettre, TcodeGrandeur (*existante)(const QString&),
                                 const std::array<QString, 2>& sources) {
        // For positions x and y against t, with nothing defined yet, the lines are vx=Diff(x,t),
        // vy=Diff(y,t) and v=sqrt(vx^2+vy^2). If vx exists already, only the vy line is made and
        // no magnitude.
        std::array<QString, 2> noms;
        int creees = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const TcodeGrandeur index = existante(positions[k]);
            if (index != grandeurInconnue) {
                noms[k] = Nom(tabGrandeurs[index]);
            } else {
                noms[k] = lettre + positions[k];
                AjouteLigne(lignes, noms[k], Diff(sources[k], temps));
                ++creees;
            }
        }
        if (creees == 2)
            AjouteLigne(lignes, lettre + suffixe, Norme(noms[0], noms[1]));
        return noms;
    };
    // Velocities go first because the accelerations derive from the names returned here, whether
    // those quantities existed or are defined by the lines just added.
    const std::array<QString, 2> vitesses = composantes(u'v', IndexVitesse, positions);
    if (acceleration)
        composantes(u'a', IndexAcceleration, vitesses);
    return lignes;
}

// ---- Pages box

int PagePrecedente(int p)
{
    // Pages count from 1: among three, the one before 1 is 3.
    return p <= 1 ? NbrePages : p - 1;
}

int PageSuivante(int p)
{
    return p >= NbrePages ? 1 : p + 1;
}
