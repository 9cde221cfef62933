/*
 * Both setters store the new value before they emit, and return early on an equal one, so bindings
 * that write back cannot loop.
 */
#include "TuningDataModel.h"

void TuningDataModel::setBTuningDataModelSelected(const bool& c_bValue)
{
    if (m_bTuningDataModelSelected == c_bValue)
        return;
    m_bTuningDataModelSelected = c_bValue;
    emit bTuningDataModelSelectedChanged();
}

void TuningDataModel::setBTuningDataModelModified(const bool& c_bValue)
{
    if (m_bTuningDataModelModified == c_bValue)
        return;
    m_bTuningDataModelModified = c_bValue;
    emit bTuningDataModelModifiedChanged();
}
