// The expression evaluator: infix text to a reverse Polish token queue, then to a double.
#pragma once

#include <map>
#include <memory>
#include <queue>
#include <string>

// A queue entry; the kind of a token is its dynamic type.
struct TokenBase {
    virtual ~TokenBase() = default;
};

// A number token (T = double) or an operator token (T = std::string).
template <class T>
struct Token : TokenBase {
    explicit Token(T value) : val(std::move(value)) {}
    T val;
};

// Front is the first token to evaluate; the queue owns its tokens.
using TokenQueue_t = std::queue<std::unique_ptr<TokenBase>>;

class calculator {
public:
    // Throws std::domain_error on malformed input. vars may be null and is only read.
    [[nodiscard]] static double calculate(const char* expr,
                                          const std::map<std::string, double>* vars = nullptr);

    // Shunting-yard conversion; opPrecedence is the caller's table, copied.
    // A text missing from the table counts 0.
    [[nodiscard]] static TokenQueue_t toRPN(const char* expr,
                                            const std::map<std::string, double>* vars,
                                            std::map<std::string, int> opPrecedence);

    // The second stage of calculate on a queue from toRPN; takes the queue over.
    [[nodiscard]] static double evaluate(TokenQueue_t rpn);

    // The nine operator precedences calculate works with.
    [[nodiscard]] static const std::map<std::string, int>& precedences();
};
