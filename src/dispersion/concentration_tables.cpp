#include "dispersion/concentration_tables.h"

#include <span>

namespace zq::dispersion {

// One row per distance step, classes A..G across.
const std::array<float, 2 * table_cells> normalised_concentrations{
    // table_a: ground-level release
    5.9e-6f, 2.5e-5f, 7.9e-5f, 2.1e-4f, 4.0e-4f, 9.0e-4f, 2.2e-3f,  // step 0
    1.2e-6f, 5.5e-6f, 2.1e-5f, 7.0e-5f, 1.3e-4f, 3.0e-4f, 7.5e-4f,  // step 1
    8.9e-7f, 2.7e-6f, 1.0e-5f, 3.9e-5f, 7.3e-5f, 1.6e-4f, 4.0e-4f,  // step 2
    6.0e-7f, 1.4e-6f, 5.5e-6f, 2.2e-5f, 4.6e-5f, 1.0e-4f, 2.5e-4f,  // step 3
    5.3e-7f, 1.0e-6f, 3.9e-6f, 1.7e-5f, 3.6e-5f, 7.1e-5f, 1.8e-4f,  // step 4
    4.7e-7f, 8.0e-7f, 2.9e-6f, 1.3e-5f, 2.8e-5f, 5.9e-5f, 1.4e-4f,  // step 5
    4.0e-7f, 6.2e-7f, 2.1e-6f, 1.0e-5f, 2.2e-5f, 4.8e-5f, 1.2e-4f,  // step 6
    3.7e-7f, 5.1e-7f, 1.6e-6f, 8.0e-6f, 1.7e-5f, 3.8e-5f, 9.5e-5f,  // step 7
    3.2e-7f, 4.2e-7f, 1.3e-6f, 6.8e-6f, 1.5e-5f, 3.1e-5f, 7.7e-5f,  // step 8
    2.9e-7f, 3.8e-7f, 1.1e-6f, 6.0e-6f, 1.4e-5f, 3.0e-5f, 7.5e-5f,  // step 9
    2.6e-7f, 3.3e-7f, 8.2e-7f, 4.7e-6f, 1.1e-5f, 2.5e-5f, 6.3e-5f,  // step 10
    2.2e-7f, 2.9e-7f, 6.0e-7f, 3.6e-6f, 8.0e-6f, 2.0e-5f, 5.0e-5f,  // step 11
    2.0e-7f, 2.7e-7f, 4.9e-7f, 3.0e-6f, 6.9e-6f, 1.8e-5f, 4.5e-5f,  // step 12
    1.8e-7f, 2.5e-7f, 4.0e-7f, 2.6e-6f, 5.8e-6f, 1.6e-5f, 4.0e-5f,  // step 13
    1.6e-7f, 2.1e-7f, 3.2e-7f, 1.9e-6f, 4.6e-6f, 1.3e-5f, 3.3e-5f,  // step 14
    // table_b: elevated release
    5.9e-6f, 2.5e-5f, 7.8e-5f, 1.9e-4f, 3.5e-4f, 6.7e-4f, 9.8e-4f,  // step 0
    1.2e-6f, 5.5e-6f, 2.1e-5f, 6.8e-5f, 1.2e-4f, 2.7e-4f, 5.4e-4f,  // step 1
    8.9e-7f, 2.7e-6f, 9.9e-6f, 3.8e-5f, 7.1e-5f, 1.5e-4f, 3.3e-4f,  // step 2
    5.9e-7f, 1.4e-6f, 5.5e-6f, 2.2e-5f, 4.5e-5f, 9.5e-5f, 2.2e-4f,  // step 3
    5.3e-7f, 9.9e-7f, 3.9e-6f, 1.7e-5f, 3.5e-5f, 6.8e-5f, 1.6e-4f,  // step 4
    4.7e-7f, 7.9e-7f, 2.9e-6f, 1.3e-5f, 2.8e-5f, 5.7e-5f, 1.3e-4f,  // step 5
    4.0e-7f, 6.2e-7f, 2.1e-6f, 9.9e-6f, 2.2e-5f, 4.6e-5f, 1.1e-4f,  // step 6
    3.7e-7f, 5.1e-7f, 1.6e-6f, 7.9e-6f, 1.7e-5f, 3.7e-5f, 8.8e-5f,  // step 7
    3.2e-7f, 4.2e-7f, 1.3e-6f, 6.8e-6f, 1.5e-5f, 3.0e-5f, 7.2e-5f,  // step 8
    2.9e-7f, 3.8e-7f, 1.1e-6f, 6.0e-6f, 1.4e-5f, 2.9e-5f, 7.0e-5f,  // step 9
    2.6e-7f, 3.3e-7f, 8.2e-7f, 4.7e-6f, 1.1e-5f, 2.4e-5f, 5.9e-5f,  // step 10
    2.2e-7f, 2.9e-7f, 6.0e-7f, 3.6e-6f, 7.9e-6f, 1.9e-5f, 4.8e-5f,  // step 11
    2.0e-7f, 2.7e-7f, 4.9e-7f, 3.0e-6f, 6.9e-6f, 1.8e-5f, 4.3e-5f,  // step 12
    1.8e-7f, 2.5e-7f, 4.0e-7f, 2.6e-6f, 5.8e-6f, 1.6e-5f, 3.8e-5f,  // step 13
    1.6e-7f, 2.1e-7f, 3.2e-7f, 1.9e-6f, 4.6e-6f, 1.3e-5f, 3.2e-5f,  // step 14
};

namespace {

static_assert(sizeof(ConcentrationTable) == table_cells * sizeof(float));

// An existing table is refilled in place, not created anew.
ConcentrationTable& created_if_absent(std::optional<ConcentrationTable>& table) {
  return table ? *table : table.emplace();
}

void fill(ConcentrationTable& table, std::span<const float, table_cells> values) {
  for (int k = 0; k < table_cells; ++k) table.at(k % class_count).at(k / class_count) = values[k];
}

}  // namespace

void load_tables(SharedRecord& record) {
  const std::span<const float> values{normalised_concentrations};
  fill(created_if_absent(record.table_a), values.first<table_cells>());
  fill(created_if_absent(record.table_b), values.last<table_cells>());
}

}  // namespace zq::dispersion
