#pragma once

#include "CpuCurveOptimizerModel.h"

// The curve optimizer's modes by their control ids, as the tests name them.
namespace curvemode {

constexpr int kOff = CpuCurveOptimizerModel::kModeOff;
constexpr int kAllCores = CpuCurveOptimizerModel::kModeAllCores;
constexpr int kPerDie = CpuCurveOptimizerModel::kModePerDie;
constexpr int kPerCore = CpuCurveOptimizerModel::kModePerCore;
using Scope = CpuCurveOptimizerModel::Scope;

} // namespace curvemode
