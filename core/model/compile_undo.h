#pragma once
// Undo records of deletions and the undo stack.
#include "model/compile_types.h"
#include "util/maths_vecteur.h"

#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>

enum Tundo : std::uint8_t {
    UsupprVariab,
    UsupprConst,
    UsupprPage,
    uSupprPoint,
    UsupprVariabTexte,
    UsupprConstTexte,
    Ugrouper
};

// What one deletion removed. The deleted quantity or page is owned by the record until it is
// restored.
class Tsauvegarde {
public:
    Tsauvegarde();
    virtual ~Tsauvegarde();
    Tsauvegarde(const Tsauvegarde&) = delete;
    Tsauvegarde& operator=(const Tsauvegarde&) = delete;

    // Frees the saved page and quantity.
    void LibereS();

    int Fnbre = 0;
    int NbreMax = 2048;
    std::array<TVecteur, NbreMaxPages + 1> ValeurVect; // by page number
    std::array<TVecteur, NbreMaxPages + 1> IncertVect;
    std::array<double, NbreMaxPages + 1> ValeurUnique{};
    std::array<double, NbreMaxPages + 1> IncertUnique{};
    std::array<QStringList, NbreMaxPages + 1> SauveTexte;
    QStringList SauveTexteUnique; // line p: the text value of page p
    std::array<QString, NbreMaxPages + 1> nomData;
    std::unique_ptr<Tgrandeur> GrandeurSauvee;
    TCodePage NumeroPage = 0;
    Tundo undo = UsupprVariab;
    int NbreGrandeursSauvees = 0;
    std::unique_ptr<Tpage> PageSauvee;
};

// The undo stack keeps the nine newest records and owns them.
class TpileSauvegarde {
public:
    static constexpr int NbreMaxRecords = 9;

    void Push(std::unique_ptr<Tsauvegarde> Asauvegarde);
    // The newest record, taken off the stack; nil when the stack is empty.
    std::unique_ptr<Tsauvegarde> Pop();
    Tsauvegarde* Peek() const;
    int Count() const { return static_cast<int>(records.size()); }

private:
    std::deque<std::unique_ptr<Tsauvegarde>> records; // the newest last
};

extern TpileSauvegarde pileSauvegarde;
