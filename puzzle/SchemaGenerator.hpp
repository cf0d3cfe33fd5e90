// Builds every bracket chain over two to nine operands by cutting letter strings; an
// independent route to the same templates as the catalogue, kept to cross-check it.
#pragma once

#include <string>
#include <vector>

namespace puzzle {

class SchemaGenerator {
public:
    // Empties generatedSchemas, then fills it with every template, category 0 first.
    void generateSchema();

    // Appends each chain whose outermost new pair encloses `width` consecutive letters of
    // `letters`, wrapped in prefix and suffix, then recurses inward. category is passed along.
    void generateSchema1(std::string letters, int width, std::string prefix, std::string suffix,
                         int category);

    std::vector<std::string> generatedSchemas;
};

} // namespace puzzle
