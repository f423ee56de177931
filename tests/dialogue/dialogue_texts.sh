# shellcheck shell=bash
# The call dialogue's texts as the tests written in shell expect them,
# UTF-8, in one place (the C++ tests' are in dialogue_texts.hpp beside it):
# each test converts what it expects to code page 932 itself (iconv).
# Sourced.

# shellcheck disable=SC2034 # used by the scripts that source this file
text_name_prompt='呼び出したい関数名(in user32) : '
# After the entered name, when it resolves and when it does not.
text_to_call=' を呼び出します。次の質問に答えてください'
text_not_found=' が、見つかりませんでした。'
text_types_note='なお、使用可能な型はint, float, string(char*へキャスト)のいずれかです'
text_return_type_prompt='戻り値の型 : '
text_type_value_prompts='型 : 値 : '
text_list_end='呼び出し処理へ入ります'
# text_header <n>: the header of the n-th argument.
text_header() { printf '第 %s 引数(入力終了ならint, float, string以外を入力)' "$1"; }

# The dialogue's lines as a script that expects a whole run builds them:
# each appends to $expected, a line ended with $eol (the caller's: "\n",
# or "\r\n" for Windows' text mode).
say() { expected+="$1"; }
line() { expected+="$1$eol"; }
# found_name <name>: the name prompt, the found lines, the return-type
# prompt.
found_name() {
  say "$text_name_prompt"
  line "$1$text_to_call"
  line "$text_types_note"
  say "$text_return_type_prompt"
}
header() { line "$(text_header "$1")"; }
# argument <n> <type echoed>
argument() {
  header "$1"
  line "${text_type_value_prompts}I am $2 type."
}
end_of_list() {
  header "$1"
  line "$text_type_value_prompts$text_list_end"
}
