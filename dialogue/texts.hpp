#ifndef ZARNIK_DIALOGUE_TEXTS_HPP
#define ZARNIK_DIALOGUE_TEXTS_HPP

// The dialogue's console texts as Shift-JIS (code page 932) bytes. Every
// byte outside ASCII is written as an escape, so each compiler emits the
// same bytes whatever its execution character set; the text each string
// spells is given in the comment above it. Some second bytes are ASCII
// codes, including 0x5C (the backslash), as in the escapes of "能".
namespace texts {

// The texts are NUL-terminated byte strings, so plain char arrays.
// NOLINTBEGIN(*-avoid-c-arrays)
// clang-format off
// function-name prompt
// "呼び出したい関数名(in user32) : "
inline constexpr char name_prompt[] =
    "\x8c\xc4\x82\xd1\x8f\x6f\x82\xb5\x82\xbd\x82\xa2\x8a\xd6\x90\x94\x96\xbc(in user32) : ";

// after the entered name when it does not resolve
// " が、見つかりませんでした。"
inline constexpr char not_found[] =
    " \x82\xaa\x81\x41\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";

// after the entered name when it resolves
// " を呼び出します。次の質問に答えてください"
inline constexpr char found[] =
    " \x82\xf0\x8c\xc4\x82\xd1\x8f\x6f\x82\xb5\x82\xdc\x82\xb7\x81\x42\x8e\x9f\x82\xcc\x8e\xbf\x96\xe2\x82\xc9\x93\x9a\x82\xa6\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";

// note on the usable types
// "なお、使用可能な型はint, float, string(char*へキャスト)のいずれかです"
inline constexpr char type_note[] =
    "\x82\xc8\x82\xa8\x81\x41\x8e\x67\x97\x70\x89\xc2\x94\x5c\x82\xc8\x8c\x5e\x82\xcdint, float, string(char*\x82\xd6\x83\x4c\x83\x83\x83\x58\x83\x67)\x82\xcc\x82\xa2\x82\xb8\x82\xea\x82\xa9\x82\xc5\x82\xb7";

// return-type prompt
// "戻り値の型 : "
inline constexpr char return_type_prompt[] =
    "\x96\xdf\x82\xe8\x92\x6c\x82\xcc\x8c\x5e : ";

// argument header, before the number
// "第 "
inline constexpr char header_before[] =
    "\x91\xe6 ";

// argument header, after the number
// " 引数(入力終了ならint, float, string以外を入力)"
inline constexpr char header_after[] =
    " \x88\xf8\x90\x94(\x93\xfc\x97\xcd\x8f\x49\x97\xb9\x82\xc8\x82\xe7int, float, string\x88\xc8\x8a\x4f\x82\xf0\x93\xfc\x97\xcd)";

// type prompt
// "型 : "
inline constexpr char type_prompt[] =
    "\x8c\x5e : ";

// value prompt
// "値 : "
inline constexpr char value_prompt[] =
    "\x92\x6c : ";

// end of the argument list
// "呼び出し処理へ入ります"
inline constexpr char end_message[] =
    "\x8c\xc4\x82\xd1\x8f\x6f\x82\xb5\x8f\x88\x97\x9d\x82\xd6\x93\xfc\x82\xe8\x82\xdc\x82\xb7";

// clang-format on

// NOLINTEND(*-avoid-c-arrays)

}  // namespace texts

#endif  // ZARNIK_DIALOGUE_TEXTS_HPP
