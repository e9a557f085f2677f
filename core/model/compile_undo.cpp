// Undo records and the undo stack.
#include "model/compile_undo.h"

#include "model/compile_grandeur.h"
#include "model/compile_page.h"

TpileSauvegarde pileSauvegarde;

Tsauvegarde::Tsauvegarde() = default;

Tsauvegarde::~Tsauvegarde() = default;

void Tsauvegarde::LibereS()
{
    PageSauvee.reset();
    GrandeurSauvee.reset();
}

void TpileSauvegarde::Push(std::unique_ptr<Tsauvegarde> Asauvegarde)
{
    while (Count() >= NbreMaxRecords) {
        records.front()->LibereS();
        records.pop_front();
    }
    records.push_back(std::move(Asauvegarde));
}

std::unique_ptr<Tsauvegarde> TpileSauvegarde::Pop()
{
    if (records.empty())
        return nullptr;
    std::unique_ptr<Tsauvegarde> s = std::move(records.back());
    records.pop_back();
    return s;
}

Tsauvegarde* TpileSauvegarde::Peek() const
{
    return records.empty() ? nullptr : records.back().get();
}
