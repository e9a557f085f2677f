#include "platform/completeur_fichiers.h"

#include "platform/modele_dossier.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QStringListModel>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace plateforme {

namespace {

// The wildcards of a name filter as the dialog shows it: "Tables (*.txt *.csv)" or "*.txt *.csv".
QList<QRegularExpression> MotifsFiltre(const QString& filtre)
{
    static const QRegularExpression parentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch entre = parentheses.match(filtre);
    const QString motifs = entre.hasMatch() ? entre.captured(1) : filtre;
    QList<QRegularExpression> expressions;
    for (const QString& motif : motifs.split(u' ', Qt::SkipEmptyParts)) {
        if (motif == QLatin1String("*"))
            return {};
        expressions.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(motif),
                                              QRegularExpression::CaseInsensitiveOption));
    }
    return expressions;
}

// The folders and the files the filters let through, sorted as the completer searches them. An
// empty list when a later listing made this one useless.
QStringList NomsDossier(const QString& dossier, const QList<QRegularExpression>& motifs, bool caches,
                        quint64 demande, const std::atomic<quint64>& courante)
{
    QDir::Filters genres = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;
    if (caches)
        genres |= QDir::Hidden;
    QStringList noms;
    QDirIterator entrees(dossier, genres);
    while (entrees.hasNext()) {
        if ((noms.size() & 1023) == 0 && courante.load(std::memory_order_relaxed) != demande)
            return {};
        entrees.next();
        const QString nom = entrees.fileName();
        bool montre = motifs.isEmpty() || entrees.fileInfo().isDir();
        for (qsizetype k = 0; !montre && k < motifs.size(); ++k)
            montre = motifs.at(k).match(nom).hasMatch();
        if (montre)
            noms.append(nom);
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

// The rows the dialog shows of `dossier`, when it has read them whole: the folder need not be
// listed a second time.
QStringList NomsMontres(const QFileDialog& dialogue, const QString& dossier)
{
    const auto* modele = qobject_cast<const ModeleDossier*>(dialogue.proxyModel());
    if (modele == nullptr || modele->Dossier().isEmpty() || QDir::cleanPath(modele->Dossier()) != dossier)
        return {};
    return modele->NomsMontres();
}

} // namespace

CompleteurFichiers::CompleteurFichiers(QFileDialog& dialogue, QLineEdit& nom)
    : QCompleter(&dialogue), dialogue_(dialogue), nom_(nom), noms_(new QStringListModel(this)),
      courante_(std::make_shared<std::atomic<quint64>>(0))
{
    setModel(noms_);
    // The list shows a dozen of maybe a hundred thousand matching names: its rows are of one
    // height, and it measures no name to lay them out, only those it draws.
    if (auto* liste = qobject_cast<QListView*>(popup()))
        liste->setUniformItemSizes(true);
    // Names sorted as the listing sorts them: a key looks its prefix up, it walks no row.
    setModelSorting(QCompleter::CaseSensitivelySortedModel);
    setCaseSensitivity(Qt::CaseSensitive);
    // The line edit tells of a change before it asks for completion: the names are then those of
    // the folder typed, or none until they come in.
    connect(&nom_, &QLineEdit::textChanged, this, &CompleteurFichiers::Suit);
    connect(&dialogue_, &QFileDialog::directoryEntered, this, [this] { Suit(nom_.text()); });
    connect(&dialogue_, &QFileDialog::filterSelected, this, [this] {
        dossierListe_.clear();
        dossierDemande_.clear();
        noms_->setStringList({});
        Suit(nom_.text());
    });
}

QStringList CompleteurFichiers::splitPath(const QString& chemin) const
{
    return {chemin.mid(chemin.lastIndexOf(u'/') + 1)};
}

QString CompleteurFichiers::pathFromIndex(const QModelIndex& index) const
{
    // After the folder as typed; once the dialog entered another folder (Return on a folder's
    // name), the path from there: the folder entered leaves the field empty.
    const QString nom = index.data().toString();
    const Dossier tape = DossierDe(nom_.text());
    if (tape.absolu == dossierListe_)
        return tape.tape + nom;
    const QString chemin = QDir(dossierListe_).filePath(nom);
    const QString racine = dialogue_.directory().absolutePath();
    if (chemin == racine)
        return {};
    const QString dedans = racine.endsWith(u'/') ? racine : racine + u'/';
    return chemin.startsWith(dedans) ? chemin.mid(dedans.size()) : chemin;
}

CompleteurFichiers::Dossier CompleteurFichiers::DossierDe(const QString& chemin) const
{
    Dossier d;
    d.tape = chemin.left(chemin.lastIndexOf(u'/') + 1);
    QString dossier = d.tape;
    if (dossier.startsWith(QLatin1String("~/")))
        dossier = QDir::homePath() + dossier.mid(1);
    d.absolu = QDir::cleanPath(
        QDir::isAbsolutePath(dossier) ? dossier : dialogue_.directory().absolutePath() + u'/' + dossier);
    return d;
}

void CompleteurFichiers::Suit(const QString& texte)
{
    // An emptied field offers nothing: the dialog empties it once Return entered a folder, while the
    // list of names may still be up.
    if (texte.isEmpty()) {
        popup()->hide();
        return;
    }
    const QString dossier = DossierDe(texte).absolu;
    if (dossier == dossierListe_ || dossier == dossierDemande_)
        return;
    if (!dossierListe_.isEmpty()) {
        dossierListe_.clear();
        noms_->setStringList({});
    }
    dossierDemande_ = dossier;
    const quint64 demande = courante_->fetch_add(1) + 1;
    const QList<QRegularExpression> motifs = MotifsFiltre(dialogue_.selectedNameFilter());
    const bool caches = dialogue_.filter().testFlag(QDir::Hidden);
    auto cible = std::make_shared<QPointer<CompleteurFichiers>>(this);
    QThreadPool::globalInstance()->start([dossier, motifs, caches, demande, courante = courante_, cible,
                                          montres = NomsMontres(dialogue_, dossier)]() mutable {
        QStringList noms;
        if (montres.isEmpty()) {
            noms = NomsDossier(dossier, motifs, caches, demande, *courante);
        } else {
            // Sorted as the completer searches them.
            std::sort(montres.begin(), montres.end());
            noms = std::move(montres);
        }
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr)
            return;
        QMetaObject::invokeMethod(
            application,
            [dossier, demande, cible, noms = std::move(noms)] {
                if (*cible)
                    (*cible)->Recoit(dossier, demande, noms);
            },
            Qt::QueuedConnection);
    });
}

void CompleteurFichiers::Recoit(const QString& dossier, quint64 demande, const QStringList& noms)
{
    if (demande != courante_->load())
        return;
    dossierDemande_.clear();
    dossierListe_ = dossier;
    noms_->setStringList(noms);
    // The user typed on while the folder was read: complete what the field shows now.
    const QString texte = nom_.text();
    if (!texte.isEmpty() && nom_.hasFocus() && widget() == &nom_ && DossierDe(texte).absolu == dossier) {
        setCompletionPrefix(texte);
        complete();
    }
}

} // namespace plateforme
