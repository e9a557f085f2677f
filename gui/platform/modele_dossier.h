#pragma once
// The rows a file dialog shows: the entries of its folder, read, filtered and sorted on a thread of
// their own. The dialog's own file model reads every file's information, then adds, sorts and later
// frees a node per file on the window's thread: a folder of a hundred thousand recordings froze the
// dialog for most of a second as it was entered. This model stands between the dialog's views and
// its file model: it lists the folder the file model is sent to by names, sorted as that model sorts,
// and asks the file model only about the rows a view shows or the dialog picks, a file at a time.
// The file model no longer takes in the folders it lists. Its reader still reads the information of
// every file of each folder the dialog is sent to, on a thread of its own: a file model asks for it
// whenever its root changes, and nothing outside the model can spare or stop that reading.
#include <QAbstractProxyModel>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

class QFileSystemModel;
class QFileSystemWatcher;
class QTimer;

namespace plateforme {

class ModeleDossier : public QAbstractProxyModel {
    Q_OBJECT
public:
    // One row: an entry of the folder, by its name.
    struct Entree {
        QString nom;
        bool dossier = false;
        // Shown greyed: the name filters grey what they do not let through instead of hiding it.
        bool grise = false;
        // Whether its owner may write it, once a view drew it: -1 until then.
        mutable qint8 ecriture = -1;
    };
    // What a reading of the folder gives: its rows in order and the row of each name.
    struct Lecture {
        std::vector<Entree> lignes;
        QHash<QString, int> rangs;
        // The way there from the rows of version `depuis`, worked out with the reading: the runs
        // of rows gone (from the bottom), the rows come (put at the bottom), and whether the rows
        // are then in order.
        quint64 depuis = 0;
        std::vector<std::pair<int, int>> partis;
        std::vector<Entree> venues;
        bool enPlace = false;
    };
    // What a reading is asked for.
    struct Demande {
        QString dossier;
        QDir::Filters filtres;
        QStringList motifs;
        bool motifsDesactives = false;
        QSet<QString> gardes;
        int colonne = 0;
        Qt::SortOrder ordre = Qt::AscendingOrder;
        bool typesParNom = false;
    };

    explicit ModeleDossier(QObject* parent = nullptr);
    ~ModeleDossier() override;

    // `source` must be a file model: the folder shown is its root path, its filters those applied.
    void setSourceModel(QAbstractItemModel* source) override;

    QModelIndex mapToSource(const QModelIndex& index) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int ligne, int colonne, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    QModelIndex sibling(int ligne, int colonne, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& valeur, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int colonne, Qt::SortOrder ordre = Qt::AscendingOrder) override;

    // The folder shown, as the file model names it ("" for the list of drives).
    QString Dossier() const { return dossier_; }
    // True while the folder is being read or sorted again, or its filters changed since.
    bool EnLecture() const;
    // The names of the rows the filters let through (those not greyed), in the rows' order; none
    // while EnLecture().
    QStringList NomsMontres() const;

Q_SIGNALS:
    // The folder's rows are whole, filtered and sorted as last asked.
    void DossierLu(const QString& dossier);

private:
    // What the Detail mode shows of an entry, read as a view draws its row.
    struct Details {
        QIcon icone;
        QString taille;
        QString type;
        QString date;
        int permissions = 0;
    };
    const Details& DetailsDe(const Entree& e) const;

    QFileSystemModel* Fichiers() const;
    QString Chemin(const QString& nom) const;
    // What a reading of the folder shown is asked for now.
    Demande DemandeActuelle(const QFileSystemModel& fichiers) const;
    // The folder read again, in the background; older readings are given up.
    void Relit();
    void Recoit(quint64 lecture, bool complete, Lecture& lue);
    // Turns the rows into `lue`'s, keeping what the views hold on the entries that stay.
    void Remplace(Lecture& lue);
    void RangeCommeLue(Lecture& lue, bool enPlace);
    void AjouteEnBas(std::vector<Entree>& venues);
    void ChangeDossier(const QString& dossier);
    // Reads the folder again when the file model's filters are no longer those of the rows.
    void VerifieFiltres();
    // Rows the file model shows in the folder that the listing did not give: kept, as the file
    // model keeps the files a dialog names whatever its filters.
    void AjouteDeLaSource(const QModelIndex& parent, int premiere, int derniere);

    std::vector<Entree> lignes_;
    // Changes at each change of the rows.
    quint64 version_ = 1;
    mutable QHash<QString, Details> details_;
    QHash<QString, int> rangs_;
    QString dossier_;
    QDir::Filters filtres_;
    QStringList motifs_;
    QSet<QString> gardes_;
    int colonneTri_ = 0;
    Qt::SortOrder ordreTri_ = Qt::AscendingOrder;
    quint64 lecture_ = 0;
    quint64 lu_ = 0;
    std::shared_ptr<std::atomic<quint64>> courante_;
    QFileSystemWatcher* veille_;
    QTimer* attenteVeille_;
    bool verificationPrevue_ = false;
};

} // namespace plateforme
