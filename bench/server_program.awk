# The main program of a server project of about `lines` statement lines (awk -v lines=N): classes of
# methods that assign, compute, branch, loop and call; the start method calls the last method of every
# class, and the program ends with the Go entry point the server sample has.
BEGIN {
    perMethod = 50; perClass = 20
    methods = int(lines / perMethod)
    print "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 例程.big <@输出名 = \"main\">\n"
    calls = ""
    for (c = 0; c * perClass < methods; ++c) {
        count = methods - c * perClass; if (count > perClass) count = perClass
        print "类 C" c " <公开>\n{\n    变量 total <类型 = 整数>"
        for (m = 0; m < count; ++m) {
            print "    方法 M" m " <公开 类型 = 整数>\n    参数 n <类型 = 整数>\n    {"
            print "        变量 x <类型 = 整数>\n        变量 y <类型 = 整数>\n        变量 i <类型 = 整数>\n        x = n"
            callee = "M" (m > 0 ? m - 1 : 0)
            for (line = 2; line < perMethod; line += 6) {
                print "        x = x + y * 2 - n\n        如果 (x > y && y != 0)\n        {\n            y = y - 1\n        }"
                print "        循环 (0, n, i, 1)\n        {\n            total = total + i % 3\n        }"
                print "        y = " callee " (x)"
            }
            print "        返回 (x)\n    }"
        }
        print "}"
        calls = calls "        变量 c" c " <类型 = C" c ">\n        x = x + c" c ".M" (count - 1) " (x)\n"
    }
    print "类 启动类 <公开 基础类 = 应用程序>\n{\n    方法 启动方法 <公开 类型 = 整数>\n    {\n        变量 x <类型 = 整数>"
    printf "%s", calls
    print "        返回 (x)\n    }\n}\n"
    print "# @ func main() {\n# @     quarr.Run((*@sn<startup_class>).@sn<startup_method>)\n# @ }"
}
